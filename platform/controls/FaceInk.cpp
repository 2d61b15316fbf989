#include "platform/controls/FaceInk.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

QColor InkOn(TColor face) {
  return Contrast(face, clWhite) >= Contrast(face, clBlack) ? Qt::white : Qt::black;
}
