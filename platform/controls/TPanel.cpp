/*
 * Fills the panel with its colour, draws an optional bevel and reports the area left inside it.
 * ClientRect and paintEvent read the same bevel fields, so changing these must realign the
 * children as well as repaint.
 */
#include "platform/controls/TPanel.h"

#include <QPainter>

#include "platform/controls/Bevel.h"
#include "platform/controls/QtColor.h"

TPanel::TPanel(TComponent* owner, std::string name)
    : QWidget(nullptr), TWinControl(owner, std::move(name), this) {}

void TPanel::SetColor(TColor color) {
  FColor = color;
  update();
}

void TPanel::SetBevel(TBevelCut outer, int width) {
  FBevelOuter = outer;
  FBevelWidth = width;
  AlignControls();
  update();
}

QRect TPanel::ClientRect() const {
  // Without a bevel the stored width is ignored. With width 2, a 100 by 50 panel leaves 96 by 46.
  const int inset = FBevelOuter == TBevelCut::bvNone ? 0 : FBevelWidth;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  if (FBevelOuter == TBevelCut::bvNone) return;
  const bool raised = FBevelOuter == TBevelCut::bvRaised;
  const QColor topLeft = ToQColor(raised ? clBtnHighlight : clBtnShadow);
  const QColor bottomRight = ToQColor(raised ? clBtnShadow : clBtnHighlight);
  PaintBevel(p, width(), height(), FBevelWidth, topLeft, bottomRight);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignControls();
}
