/*
 * Fills the widget row by row, mixing red, green and blue separately between two colours. The
 * setters store their value and schedule a repaint; paintEvent then decides which colour is on
 * top.
 */
#include "platform/controls/TVrGradient.h"

#include <QPainter>
#include <cmath>

#include "platform/controls/QtColor.h"

namespace {

// The channel value of row `row` of `rows`: exactly `from` in the first row and `to` in the
// last, linear in between.
int Blend(int from, int to, int row, int rows) {
  // A single row would make the divisor below zero.
  if (rows < 2) return from;
  // The double keeps the fraction: from 0 to 255, row 1 of 3 gives 127.5, rounded to 128.
  return static_cast<int>(std::lround(from + (to - from) * static_cast<double>(row) / (rows - 1)));
}

}  // namespace

TVrGradient::TVrGradient(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {
  // paintEvent covers the whole widget, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVrGradient::SetStartColor(TColor color) {
  FStartColor = color;
  update();
}

void TVrGradient::SetEndColor(TColor color) {
  FEndColor = color;
  update();
}

void TVrGradient::SetSwapColors(bool swap) {
  FSwapColors = swap;
  update();
}

void TVrGradient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColor top = FSwapColors ? FEndColor : FStartColor;
  const TColor bottom = FSwapColors ? FStartColor : FEndColor;
  const int rows = height();
  for (int y = 0; y < rows; ++y) {
    const QColor row(Blend(RedOf(top), RedOf(bottom), y, rows),
                     Blend(GreenOf(top), GreenOf(bottom), y, rows),
                     Blend(BlueOf(top), BlueOf(bottom), y, rows));
    p.fillRect(0, y, width(), 1, row);
  }
}
