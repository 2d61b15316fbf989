#pragma once

#include <QLineEdit>
#include <string>

#include "platform/Colors.h"
#include "platform/Control.h"
#include "platform/Font.h"

// A single-line edit field. It never holds a line break: text that arrives with one (a paste,
// say) keeps only its first line.
class TEdit : public QLineEdit, public TControl {
 public:
  TEdit(TComponent* owner, std::string name);

  // The text as UTF-8.
  std::string Text() const;
  void SetText(const std::string& text);
  void SetColor(TColor color);
  void SetFont(const TFont& font);
};
