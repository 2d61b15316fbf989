/*
 * Checks the extruded label by its geometry and by the pixels it paints. The tests share one
 * set-up and grab the widget into an image with alpha, then classify pixels by colour, count them
 * or take their bounding box. Exact text metrics are used only for the size; the painting is
 * judged by minimum counts and relative positions, which leaves room for differences between
 * fonts.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/controls/QtColor.h"
#include "platform/controls/QtFont.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TfcLabel.h"

namespace {

const TFont Title{.Height = 32, .Bold = true, .Color = clSilver};
constexpr TColor NearColor = Rgb(0x008CFF);
constexpr TColor FarColor = clGray;

// The header's title as the game's window has it.
void DesignTitle(TfcLabel& label) {
  // The size given here does not last: the label fits itself to its text, and only the left and
  // top are kept.
  label.SetBounds(36, 9, 201, 47);
  label.SetFont(Title);
  label.SetExtrusionColors(NearColor, FarColor);
  label.SetCaption("Plinkar");
}

QImage Grab(QWidget& widget) {
  // The format has alpha because the tests tell unpainted pixels from painted ones by it.
  return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Close to a colour: opaque and no channel more than a little off.
bool Near(QRgb pixel, TColor colour, int tolerance) {
  return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - RedOf(colour)) <= tolerance &&
         std::abs(qGreen(pixel) - GreenOf(colour)) <= tolerance &&
         std::abs(qBlue(pixel) - BlueOf(colour)) <= tolerance;
}

// The smallest rectangle holding every pixel that passes `test`.
QRect Bounds(const QImage& image, const std::function<bool(QRgb)>& test) {
  // A default QRect is null, and uniting it with a pixel gives just that pixel. If nothing passes,
  // the null rectangle is returned, whose right and bottom are -1.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (test(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

int Count(const QImage& image, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

TEST(TfcLabel, SizesItselfToItsTextAndKeepsItsLeftAndTop) {
  TfcLabel label(nullptr, "fcLabel1");
  DesignTitle(label);
  const QFontMetrics metrics(ToQFont(Title));
  const int extra = 10;  // the text plus 10 pixels each way; the extrusion lies in the margin
  EXPECT_EQ(label.Left(), 36);
  EXPECT_EQ(label.Top(), 9);
  EXPECT_EQ(label.Width(), metrics.horizontalAdvance("Plinkar") + extra);
  EXPECT_EQ(label.Height(), metrics.height() + extra);

  const int oneWord = label.Width();
  label.SetCaption("Plinkar Plinkar");
  // Twice the text must clearly widen the label. Half as much again is a loose bound, as the fixed
  // 10 pixels are not doubled.
  EXPECT_GT(label.Width(), oneWord + oneWord / 2);
  EXPECT_EQ(label.Left(), 36);
  EXPECT_EQ(label.Top(), 9);
}

TEST(TfcLabel, FaceInTheFontColourOverAnExtrusionFromNearToFar) {
  TfcLabel label(nullptr, "fcLabel1");
  DesignTitle(label);
  const QImage image = Grab(label);
  ASSERT_EQ(image.size(), label.size());

  // Tolerance 0 takes only pixels fully covered by the face, so blended edges do not count. The 24
  // for the extrusion allows for shades between its layers. The two groups cannot overlap, since
  // NearColor has one channel at 0 and another at 255 while a grey has all three equal.
  auto face = [](QRgb p) { return Near(p, clSilver, 0); };
  auto nearish = [](QRgb p) { return Near(p, NearColor, 24); };
  auto farish = [](QRgb p) { return Near(p, FarColor, 24); };
  EXPECT_GT(Count(image, face), 300);
  EXPECT_GT(Count(image, nearish), 30);
  EXPECT_GT(Count(image, farish), 30);

  // The extrusion reaches out to the lower right of the face, the deepest layer furthest.
  const QRect faceBox = Bounds(image, face);
  const QRect nearBox = Bounds(image, nearish);
  const QRect farBox = Bounds(image, farish);
  // Only the right and bottom edges can be compared for the near colour, as the face covers much
  // of the layers close to it.
  EXPECT_GT(nearBox.right(), faceBox.right());
  EXPECT_GT(nearBox.bottom(), faceBox.bottom());
  EXPECT_GT(farBox.right(), nearBox.right());
  EXPECT_GT(farBox.bottom(), nearBox.bottom());
  EXPECT_GT(farBox.left(), faceBox.left());
  EXPECT_GT(farBox.top(), faceBox.top());
}

TEST(TfcLabel, LeavesEverythingAroundTheLettersUntouched) {
  TfcLabel label(nullptr, "fcLabel1");
  DesignTitle(label);
  const QImage image = Grab(label);

  auto painted = [](QRgb p) { return qAlpha(p) != 0; };
  const QRect letters = Bounds(image, painted);
  // The lettering starts at the margin and everything it does not cover stays clear.
  EXPECT_GE(letters.left(), TfcLabel::Margin);
  EXPECT_GE(letters.top(), TfcLabel::Margin);
  EXPECT_LT(letters.left(), TfcLabel::Margin + 4);
  EXPECT_LT(letters.right(), image.width());
  EXPECT_GT(Count(image, [](QRgb p) { return qAlpha(p) == 0; }),
            image.width() * image.height() / 3);
  // The extrusion runs towards this corner, so it is the one most likely to be painted by mistake.
  EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
}

TEST(TfcLabel, ParentShowsBetweenTheLetters) {
  TPanel header(nullptr, "Panel2");
  header.SetBounds(0, 0, 300, 61);
  header.SetBevel(TBevelCut::bvNone, 0);
  header.SetColor(Rgb(0x007095));
  TfcLabel label(nullptr, "fcLabel1");
  DesignTitle(label);
  // A QWidget deletes the children it still has, so the label must be declared after the header
  // and be destroyed first.
  label.SetParent(&header);

  const QImage image = Grab(header);
  // One pixel inside the label's corner is still margin, so the header's own colour has to come
  // through there.
  const QPoint corner(label.Left() + 1, label.Top() + 1);
  EXPECT_EQ(FromQColor(image.pixelColor(corner)), Rgb(0x007095));
  EXPECT_GT(Count(image, [](QRgb p) { return Near(p, clSilver, 0); }), 300);
}

}  // namespace
