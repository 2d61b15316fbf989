/*
 * Draws a number as a row of digits copied from a strip image prepared beforehand. Setters for
 * digit size and colours redraw that strip through RebuildGlyphs, which asks SegmentAt what lies
 * under each pixel; those for value, range, digit count and spacing leave it as it is. paintEvent
 * turns the value into text and copies one glyph per place, so the strip has to match the current
 * digit size whenever it runs.
 */
#include "platform/controls/TVrNum.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/controls/Accessibility.h"
#include "platform/controls/QtColor.h"

namespace {

// Segment bits in the usual a … g order: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle.
enum Segment : unsigned { SegA = 1, SegB = 2, SegC = 4, SegD = 8, SegE = 16, SegF = 32, SegG = 64 };
constexpr unsigned AllSegments = 127;

// The strip's glyphs: the segments each one shows, and which of them are lit.
struct GlyphSegments {
  unsigned shown;
  unsigned lit;
};
// The order matters: paintEvent uses a digit's own value as its index, and BlankGlyph and
// MinusGlyph name fixed places in this table.
constexpr GlyphSegments Glyphs[] = {
    {AllSegments, SegA | SegB | SegC | SegD | SegE | SegF},  // 0
    {AllSegments, SegB | SegC},                              // 1
    {AllSegments, SegA | SegB | SegD | SegE | SegG},         // 2
    {AllSegments, SegA | SegB | SegC | SegD | SegG},         // 3
    {AllSegments, SegB | SegC | SegF | SegG},                // 4
    {AllSegments, SegA | SegC | SegD | SegF | SegG},         // 5
    {AllSegments, SegA | SegC | SegD | SegE | SegF | SegG},  // 6
    {AllSegments, SegA | SegB | SegC},                       // 7
    {AllSegments, AllSegments},                              // 8
    {AllSegments, SegA | SegB | SegC | SegD | SegF | SegG},  // 9
    {AllSegments, 0},                                        // blank digit
    {SegG, 0},                                               // unlit sign bar
    {SegG, SegG},                                            // minus
};
constexpr int GlyphCount = static_cast<int>(std::size(Glyphs));
constexpr int BlankGlyph = 10;
constexpr int MinusGlyph = 12;

// The segment a pixel of a width × height digit belongs to, or 0. Segments are `thick`
// pixels wide; each row or column further from the digit's outline is one pixel shorter at
// both ends, which gives the mitred corners and keeps neighbouring segments apart.
unsigned SegmentAt(int x, int y, int width, int height, int thick) {
  // For an 11 by 20 digit with thick 2, middle is 9: the g bar takes rows 9 and 10, and at k = 0
  // the upper sides take rows 1 to 8 and the lower ones rows 11 to 18.
  const int middle = (height - thick) / 2;
  for (int k = 0; k < thick; ++k) {
    const bool acrossTop = x >= 1 + k && x <= width - 2 - k;
    if (y == k && acrossTop) return SegA;
    if (y == height - 1 - k && acrossTop) return SegD;
    const bool upper = y >= 1 + k && y <= middle - 1 - k;
    const bool lower = y >= middle + thick + k && y <= height - 2 - k;
    if (x == k && upper) return SegF;
    if (x == k && lower) return SegE;
    if (x == width - 1 - k && upper) return SegB;
    if (x == width - 1 - k && lower) return SegC;
  }
  if (y >= middle && y < middle + thick && x >= thick && x <= width - 1 - thick) return SegG;
  return 0;
}

}  // namespace

TVrNum::TVrNum(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  RebuildGlyphs();
  UseAccessibleControls();
}

void TVrNum::SetValue(int value) {
  value = std::clamp(value, FMinValue, FMaxValue);
  // Compared after clamping, so asking for 12000 while 9999 is the maximum and already shown
  // neither repaints nor notifies.
  if (value == FValue) return;
  FValue = value;
  repaint();
  NotifyValueChanged(this, FValue);
}

void TVrNum::SetRange(int minValue, int maxValue) {
  FMinValue = minValue;
  // std::clamp needs a lower bound no greater than the upper, so a maximum below the minimum is
  // raised to it.
  FMaxValue = std::max(minValue, maxValue);
  FValue = std::clamp(FValue, FMinValue, FMaxValue);
  update();
}

void TVrNum::SetDigits(int digits) {
  FDigits = std::max(1, digits);
  update();
}

void TVrNum::SetDigitSize(int width, int height) {
  FDigitWidth = std::max(1, width);
  FDigitHeight = std::max(1, height);
  RebuildGlyphs();
}

void TVrNum::SetSpacing(int spacing) {
  FSpacing = std::max(0, spacing);
  update();
}

void TVrNum::SetColor(TColor background) {
  FColor = background;
  RebuildGlyphs();
}

void TVrNum::SetColorLow(TColor unlit) {
  FColorLow = unlit;
  RebuildGlyphs();
}

void TVrNum::SetColorHigh(TColor lit) {
  FColorHigh = lit;
  RebuildGlyphs();
}

int TVrNum::GlyphLeft(int position) const {
  // Four digits 11 wide with gaps of 4 make a row of 56; in a control 100 wide the first starts at
  // 22 and the second at 37.
  const int row = FDigits * FDigitWidth + (FDigits - 1) * FSpacing;
  return (width() - row) / 2 + position * (FDigitWidth + FSpacing);
}

int TVrNum::GlyphTop() const {
  return (height() - FDigitHeight) / 2;
}

void TVrNum::RebuildGlyphs() {
  const int w = FDigitWidth, h = FDigitHeight;
  // Integer division gives 0 for very small digits, hence the floor of one pixel.
  const int thick = std::max(1, std::min(w / 5, h / 8));
  const QRgb background = ToQColor(FColor).rgb();
  const QRgb low = ToQColor(FColorLow).rgb();
  const QRgb high = ToQColor(FColorHigh).rgb();
  FGlyphs = QImage(GlyphCount * w, h, QImage::Format_RGB32);
  for (int glyph = 0; glyph < GlyphCount; ++glyph) {
    const auto [shown, lit] = Glyphs[glyph];
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Masking with shown turns segments the glyph lacks into plain background, as with
        // everything but the bar of the minus.
        const unsigned segment = SegmentAt(x, y, w, h, thick) & shown;
        QRgb pixel = background;
        // Lit is tested first, so lit segments stay solid and the checkerboard thins only unlit
        // ones.
        if (segment & lit)
          pixel = high;
        else if (segment && (x + y) % 2 == 0)
          pixel = low;
        FGlyphs.setPixel(glyph * w + x, y, pixel);
      }
    }
  }
  update();
}

void TVrNum::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  // Widened before abs, because the magnitude of the lowest int does not fit in an int.
  std::string text = std::to_string(std::abs(static_cast<long long>(FValue)));
  if (FValue < 0) text.insert(text.begin(), '-');
  const int shown = std::min(FDigits, static_cast<int>(text.size()));
  for (int position = 0; position < FDigits; ++position) {
    // Negative for the unused places on the left, which stay blank: -5 in four places gives -2,
    // -1, 0, 1, so the minus lands in the third place.
    const int index = position - (FDigits - shown);
    int glyph = BlankGlyph;
    if (index >= 0) {
      // Counted from the end of the text, so when it is too long the last characters are kept:
      // 12345 in four places shows 2345.
      const char c = text[text.size() - shown + index];
      glyph = c == '-' ? MinusGlyph : c - '0';
    }
    p.drawImage(GlyphLeft(position), GlyphTop(), FGlyphs, glyph * FDigitWidth, 0, FDigitWidth,
                FDigitHeight);
  }
}
