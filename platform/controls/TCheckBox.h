#pragma once

#include <QCheckBox>
#include <string>

#include "platform/base/Colors.h"
#include "platform/base/Font.h"
#include "platform/controls/Control.h"

// A check box with its box at the left of the caption.
class TCheckBox : public QCheckBox, public TControl {
 public:
  TCheckBox(TComponent* owner, std::string name);

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
  void SetCaption(const std::string& caption);
  void SetColor(TColor color);
  void SetFont(const TFont& font);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
