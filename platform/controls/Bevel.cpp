/*
 * Draws one-pixel rings from the edge inward, stopping at the middle when the widget is too small
 * for the full width.
 */
#include "platform/controls/Bevel.h"

#include <QPainter>

void PaintBevel(QPainter& painter, int w, int h, int width, const QColor& topLeft,
                const QColor& bottomRight) {
  // With w = 5, at most rings 0, 1 and 2 are drawn.
  for (int i = 0; i < width && 2 * i < w && 2 * i < h; ++i) {
    painter.fillRect(i, i, w - 2 * i - 1, 1, topLeft);
    painter.fillRect(i, i, 1, h - 2 * i - 1, topLeft);
    painter.fillRect(i, h - 1 - i, w - 2 * i, 1, bottomRight);
    painter.fillRect(w - 1 - i, i, 1, h - 2 * i, bottomRight);
  }
}
