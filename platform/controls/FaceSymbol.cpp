#include "platform/controls/FaceSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "platform/controls/FaceInk.h"

namespace {

// A five-pointed star, narrowed to the box's width. Its points reach a little past the box, so
// that their thin tips still cover whole pixels; its inner corners lie far enough out that at
// 12 pixels the arms and the feet stay joined to the body by whole edges.
QPainterPath Star() {
  constexpr double outer = 7.1, inner = 3.7, narrowed = 0.9;
  constexpr QPointF middle(6, 6.45);
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = std::numbers::pi * (i / 5.0 - 0.5);
    const QPointF p =
        middle + QPointF(narrowed * radius * std::cos(angle), radius * std::sin(angle));
    if (i == 0)
      star.moveTo(p);
    else
      star.lineTo(p);
  }
  star.closeSubpath();
  return star;
}

// The symbol in a box 12 units wide, where the units fall on whole pixels of a 32-pixel cell.
QPainterPath Outline(TSymbol symbol) {
  QPainterPath path;
  switch (symbol) {
    case TSymbol::Blank:
      break;
    case TSymbol::Square:
      path.addRect(2, 2, 8, 8);
      break;
    case TSymbol::Circle:
      path.addEllipse(0, 0, 12, 12);
      break;
    case TSymbol::Cross:
      path.addRect(4, 0, 4, 12);
      path.addRect(0, 4, 12, 4);
      path.setFillRule(Qt::WindingFill);
      break;
    case TSymbol::Diamond:
      // Tips half a unit wide cover the two middle pixel columns and rows of the face, at every
      // scale; sharp ones would cover one beside the middle.
      path.moveTo(5.75, 0);
      path.lineTo(6.25, 0);
      path.lineTo(12, 5.75);
      path.lineTo(12, 6.25);
      path.lineTo(6.25, 12);
      path.lineTo(5.75, 12);
      path.lineTo(0, 6.25);
      path.lineTo(0, 5.75);
      path.closeSubpath();
      break;
    case TSymbol::Ring:
      path.addEllipse(0, 0, 12, 12);
      path.addEllipse(3, 3, 6, 6);  // the odd-even fill leaves the middle open
      break;
    case TSymbol::Bar:
      path.addRect(0, 4, 12, 4);
      break;
    case TSymbol::Triangle:
      path.moveTo(6, 0.5);
      path.lineTo(12, 11);
      path.lineTo(0, 11);
      path.closeSubpath();
      break;
    case TSymbol::Star:
      path = Star();
      break;
    case TSymbol::TwoDots:
      // A row taller than wide: round circles of 5 would sit half a pixel off the middle.
      path.addEllipse(0, 3, 5, 6);
      path.addEllipse(7, 3, 5, 6);
      break;
  }
  return path;
}

constexpr double OutlineUnits = 12;

}  // namespace

void PaintSymbol(QPainter& painter, TSymbol symbol, const QRectF& box, TColor face) {
  if (symbol == TSymbol::Blank || box.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.translate(box.topLeft());
  painter.scale(box.width() / OutlineUnits, box.height() / OutlineUnits);
  painter.fillPath(Outline(symbol), InkOn(face));
  painter.restore();
}
