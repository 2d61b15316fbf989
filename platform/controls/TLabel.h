#pragma once

#include <QWidget>
#include <string>

#include "platform/base/Font.h"
#include "platform/controls/Control.h"

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

// A transparent line of text that sizes itself to its caption and keeps its left edge.
class TLabel : public QWidget, public TControl {
 public:
  TLabel(TComponent* owner, std::string name);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  void SetFont(const TFont& font);
  void SetAlignment(TAlignment alignment);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void AutoSize();

  std::string FCaption;
  TAlignment FAlignment = TAlignment::taLeftJustify;
};
