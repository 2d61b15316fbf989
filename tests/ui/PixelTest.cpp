// What the player sees: pixels of a grab of the whole window.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/controls/QtColor.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/GameWindow.h"
#include "tests/support/WindowDesign.h"

namespace {

// Checks the window's painting by reading single pixels from a picture of it. Grab paints the
// whole window into an image, InWindow turns a point inside a control into a point of that image,
// and At gives the colour there as a TColor, the form the expected values have. The image is a
// snapshot, so a test that changes a control afterwards has to grab again.
QImage Grab(TForm1& form) {
  return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TColor At(const QImage& image, QPoint p) {
  return FromQColor(image.pixelColor(p));
}

// Where a control of the window is in window coordinates.
QPoint InWindow(TControl& control, QPoint local) {
  return control.Widget()->mapTo(control.Widget()->window(), local);
}

TEST(Pixels, HeaderGradientRunsFromTopToBottomColour) {
  GameWindow game;
  const QImage image = Grab(game.Form());
  EXPECT_EQ(At(image, {600, 4}), Rgb(0x007095));
  EXPECT_EQ(At(image, {600, 56}), Rgb(0xCEEDFF));
  // The side panel's gradient is the other way round.
  EXPECT_EQ(At(image, {SidePanel.Left + 150, SidePanel.Top + 4}), Rgb(0xCEEDFF));
  EXPECT_EQ(At(image, {SidePanel.Left + 150, SidePanel.Top + 341}), Rgb(0x007095));
}

TEST(Pixels, SoundBoxHasItsOwnColour) {
  GameWindow game;
  const QImage image = Grab(game.Form());
  EXPECT_EQ(At(image, InWindow(*game->xSound, {59, 1})), Rgb(0x007095));
}

TEST(Pixels, StartButtonShowsItsBevelAndFace) {
  GameWindow game;
  const QImage image = Grab(game.Form());
  TColorButton& start = *game->bStart;
  // The face is 9D D3 FF. Adding 0x40 to each channel gives DD, 113 cut to FF, and FF; taking 0x40
  // away gives 5D, 93, BF. The top and left edges are the light ones.
  EXPECT_EQ(At(image, InWindow(start, {6, 12})), Rgb(0x9DD3FF));
  EXPECT_EQ(At(image, InWindow(start, {70, 1})), Rgb(0xDDFFFF));  // lightened by 64
  EXPECT_EQ(At(image, InWindow(start, {1, 12})), Rgb(0xDDFFFF));
  EXPECT_EQ(At(image, InWindow(start, {70, 23})), Rgb(0x5D93BF));  // darkened by 64
  EXPECT_EQ(At(image, InWindow(start, {139, 12})), Rgb(0x5D93BF));
}

TEST(Pixels, DealtCellShowsItsBlock) {
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  // The deal shows the cell in a colour the test can't foresee, so a known one is set before the
  // grab. The zero channels of 800000 rise to 40 in the light bevel and stay 0 in the dark one.
  game->Cell(3, 7).SetColor(clMaroon);
  const QImage image = Grab(game.Form());
  TColorButton& cell = game->Cell(3, 7);
  EXPECT_EQ(At(image, InWindow(cell, {16, 16})), clMaroon);
  EXPECT_EQ(At(image, InWindow(cell, {16, 2})), Rgb(0xC04040));
  EXPECT_EQ(At(image, InWindow(cell, {16, 29})), Rgb(0x400000));
}

TEST(Pixels, PictureShowsThroughHiddenCells) {
  GameWindow game;
  const QImage image = Grab(game.Form());
  const QImage& picture = game->Image1->Picture();
  for (auto [c, r] : {std::pair{0, 0}, {6, 4}, {13, 9}}) {
    SCOPED_TRACE(CellName(c, r));
    const QPoint inCell(16, 16);
    // Cells start at (10, 12) on the panel, the picture at (9, 13). The centre of cell (0, 0) is
    // (26, 28) on the panel and so pixel (17, 15) of the picture.
    const QPoint onBoard = QPoint(10 + 32 * c, 12 + 32 * r) + inCell;
    EXPECT_EQ(At(image, InWindow(*game->Panel1, onBoard)),
              FromQColor(picture.pixelColor(onBoard - QPoint(9, 13))));
  }
}

// In each glyph place of the score display: how many pixels are lit and how many unlit.
struct GlyphPixels {
  int lit = 0, unlit = 0;
};

GlyphPixels CountGlyph(const QImage& image, TVrNum& display, int place) {
  GlyphPixels count;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 11; ++x) {
      const TColor c =
          At(image, InWindow(display, {display.GlyphLeft(place) + x, display.GlyphTop() + y}));
      // A pixel of neither colour adds to neither count, so the two need not sum to 220.
      count.lit += c == Rgb(0x84C8FF);
      count.unlit += c == Rgb(0x003E71);
    }
  }
  return count;
}

TEST(Pixels, ScoreDisplayLightsOnlyTheDigitsOfItsValue) {
  GameWindow game;
  TVrNum& score = *game->vScore;
  // Places lie 15 pixels apart and CountGlyph reads 11 columns, so no count takes in a neighbour's
  // pixels.
  EXPECT_EQ(score.GlyphLeft(0), 4);
  EXPECT_EQ(score.GlyphLeft(1), 19);
  EXPECT_EQ(score.GlyphLeft(2), 34);
  EXPECT_EQ(score.GlyphLeft(3), 49);
  EXPECT_EQ(score.GlyphTop(), 4);

  QImage image = Grab(game.Form());
  for (int place = 0; place < 3; ++place) {
    const GlyphPixels blank = CountGlyph(image, score, place);
    EXPECT_EQ(blank.lit, 0) << place;
    EXPECT_GT(blank.unlit, 0) << place;
  }
  const GlyphPixels zero = CountGlyph(image, score, 3);
  EXPECT_GT(zero.lit, 0);
  EXPECT_GT(zero.unlit, 0);  // the middle bar of a 0 is unlit

  // 80 puts the 8 in place 2, keeps the 0 in place 3 and leaves place 1 blank.
  score.SetValue(80);
  image = Grab(game.Form());
  EXPECT_EQ(CountGlyph(image, score, 1).lit, 0);
  EXPECT_GT(CountGlyph(image, score, 2).lit, zero.lit);  // an 8 lights the bar a 0 leaves dark
  EXPECT_EQ(CountGlyph(image, score, 3).lit, zero.lit);
}

}  // namespace
