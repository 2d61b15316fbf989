#include "platform/TCheckBox.h"

#include "platform/QtFont.h"

TCheckBox::TCheckBox(TComponent* owner, std::string name)
    : QCheckBox(nullptr), TControl(owner, std::move(name), this) {}

void TCheckBox::SetCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}

void TCheckBox::SetColor(TColor color) {
  // A button fills its background from the Button role, not the Window role.
  QPalette p = palette();
  p.setColor(QPalette::Button, ToQColor(color));
  setPalette(p);
  setAutoFillBackground(true);
}

void TCheckBox::SetFont(const TFont& font) {
  ApplyFont(*this, font);
}
