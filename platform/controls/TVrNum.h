#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/base/Colors.h"
#include "platform/controls/Control.h"

// A number shown in seven-segment digits taken from a strip of 13 glyphs (0 … 9, a blank
// digit, an unlit sign bar, a minus). Lit segments are in the high colour, unlit ones a
// one-pixel checkerboard in the low colour. The value is right-aligned in Digits places,
// clamped to MinValue … MaxValue, and the row of glyphs is centred in the control.
class TVrNum : public QWidget, public TControl {
 public:
  TVrNum(TComponent* owner, std::string name);

  int Value() const { return FValue; }
  // Clamps and repaints at once when the value changes.
  void SetValue(int value);
  void SetRange(int minValue, int maxValue);
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  void SetDigits(int digits);
  void SetDigitSize(int width, int height);
  void SetSpacing(int spacing);
  void SetColor(TColor background);
  void SetColorLow(TColor unlit);
  void SetColorHigh(TColor lit);
  // Left edge of the glyph in position 0 … Digits − 1, and the glyphs' top edge.
  int GlyphLeft(int position) const;
  int GlyphTop() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RebuildGlyphs();

  int FValue = 0;
  int FMinValue = 0;
  int FMaxValue = 9999;
  int FDigits = 4;
  int FDigitWidth = 11;
  int FDigitHeight = 20;
  int FSpacing = 4;
  TColor FColor = clBlack;
  TColor FColorLow = clBlack;
  TColor FColorHigh = clWhite;
  QImage FGlyphs;
};
