#pragma once

#include <QRectF>

#include "platform/base/Colors.h"
#include "platform/controls/Symbol.h"

class QPainter;

// Paints the symbol into `box`, a square on a face of colour `face`: white on a dark face,
// black on a light one, whichever stands out more. It is filled as a shape with hard edges, so
// it is as sharp as the bevel at every device pixel ratio.
void PaintSymbol(QPainter& painter, TSymbol symbol, const QRectF& box, TColor face);
