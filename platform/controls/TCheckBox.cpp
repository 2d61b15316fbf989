#include "platform/controls/TCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/controls/QtColor.h"
#include "platform/controls/QtFont.h"

namespace {

// Black on a light face, white on a dark one: the style's own focus line is nearly the colour
// of a coloured face and cannot be seen on it.
QColor FocusLineOn(const QColor& face) {
  return qGray(face.rgb()) >= 128 ? Qt::black : Qt::white;
}

}  // namespace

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

void TCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const bool focused = option.state & QStyle::State_HasFocus;
  option.state &= ~QStyle::State_HasFocus;
  painter.drawControl(QStyle::CE_CheckBox, option);
  if (!focused) return;
  const QRect around = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
  painter.setPen(QPen(FocusLineOn(palette().color(QPalette::Button)), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(around.adjusted(0, 0, -1, -1));
}
