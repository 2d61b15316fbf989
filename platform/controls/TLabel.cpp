/*
 * Draws one caption in the font and colour that ApplyFont stores in the widget. A new caption or
 * font also resizes the widget to fit the text.
 */
#include "platform/controls/TLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/controls/Accessibility.h"
#include "platform/controls/QtFont.h"

TLabel::TLabel(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  UseAccessibleControls();
}

void TLabel::SetCaption(const std::string& caption) {
  const bool changed = caption != FCaption;
  FCaption = caption;
  AutoSize();
  update();
  if (changed) NotifyNameChanged(this);
}

void TLabel::SetFont(const TFont& font) {
  ApplyFont(*this, font);
  // Measures with the widget's own font, so the new one must be set first.
  AutoSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  update();
}

void TLabel::AutoSize() {
  const QFontMetrics metrics(font());
  // An empty caption gives width 0 but keeps the height of a line.
  resize(metrics.horizontalAdvance(QString::fromStdString(FCaption)), metrics.height());
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // The alignment shows only while the label is wider than its text, which AutoSize alone never
  // makes it.
  const Qt::Alignment horizontal = FAlignment == TAlignment::taCenter         ? Qt::AlignHCenter
                                   : FAlignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
  p.drawText(rect(), horizontal | Qt::AlignTop, QString::fromStdString(FCaption));
}
