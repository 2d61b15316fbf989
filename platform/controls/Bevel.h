#pragma once

#include <QColor>

class QPainter;

// A bevel `width` pixels wide around a widget of w x h pixels: one ring per pixel, light at the
// top and left, dark at the bottom and right. The top and left lines stop a pixel short, so the
// corners where a light and a dark edge meet are cut along the diagonal.
void PaintBevel(QPainter& painter, int w, int h, int width, const QColor& topLeft,
                const QColor& bottomRight);
