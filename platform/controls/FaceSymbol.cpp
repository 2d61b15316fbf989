#include "platform/controls/FaceSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

// The relative luminance of a colour, as the contrast ratios of web accessibility use it.
double Luminance(TColor c) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
}

double Contrast(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor SymbolColourOn(TColor face) {
  return Contrast(face, clWhite) >= Contrast(face, clBlack) ? Qt::white : Qt::black;
}

QPainterPath Star() {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 6.5 : 2.7;
    const double angle = std::numbers::pi * (i / 5.0 - 0.5);
    const QPointF p(6 + radius * std::cos(angle), 6.8 + radius * std::sin(angle));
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
      path.moveTo(6, 0);
      path.lineTo(12, 6);
      path.lineTo(6, 12);
      path.lineTo(0, 6);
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
  painter.fillPath(Outline(symbol), SymbolColourOn(face));
  painter.restore();
}
