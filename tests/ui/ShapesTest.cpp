// Shapes on the blocks, read from the pixels the real cells of the window paint.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/controls/QtColor.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TPopupMenu.h"
#include "tests/support/GameWindow.h"

namespace {

// Every colour stands at several places, beside every other colour, and some cells are empty.
const std::vector<std::string> NineColours = {
    "mgonptryfmgonp", "gonptryfmgonpt", "onptryfmgonptr", "nptryfmgonptry", "ptryfmgonptryf",
    "tryfmgonptryfm", "ryfmgonptryfmg", "yfmgonptryfmgo", "fmgonptryf....", "mgonptryf....."};

// The nine block colours and the letters the boards spell them with.
struct BlockColour {
  char Letter;
  TColor Colour;
};
const BlockColour Colours[] = {{'m', Rgb(0x800000)}, {'g', Rgb(0x008000)}, {'o', Rgb(0x808000)},
                               {'n', Rgb(0x000080)}, {'p', Rgb(0x800080)}, {'t', Rgb(0x008080)},
                               {'r', Rgb(0xFF0000)}, {'y', Rgb(0xFFFF00)}, {'f', Rgb(0xFF00FF)}};

constexpr int Bevel = 8;

// The cell as it paints itself, at a device pixel ratio.
QImage Painted(TColorButton& cell, qreal ratio = 1) {
  QImage image(cell.Width() * ratio, cell.Height() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  cell.render(&image);
  image.setDevicePixelRatio(1);
  return image;
}

// The face inside the bevel, in device pixels.
QRect FaceIn(const QImage& image, qreal ratio) {
  const int inset = static_cast<int>(Bevel * ratio);
  return image.rect().adjusted(inset, inset, -inset, -inset);
}

// Which pixels of the face differ from the face colour: the symbol.
using Mask = std::vector<bool>;
Mask SymbolMask(const QImage& image, TColor face, qreal ratio = 1) {
  Mask mask;
  const QRect area = FaceIn(image, ratio);
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      mask.push_back(FromQColor(image.pixelColor(x, y)) != face);
  return mask;
}

bool Empty(const Mask& mask) {
  return std::find(mask.begin(), mask.end(), true) == mask.end();
}

double Luminance(const QColor& c) {
  auto linear = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The weakest contrast of any symbol pixel against the face.
double WeakestContrast(const QImage& image, TColor face) {
  const double faceLuminance = Luminance(ToQColor(face));
  double weakest = 1e9;
  const QRect area = FaceIn(image, 1);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (FromQColor(pixel) == face) continue;
      const double l = Luminance(pixel);
      weakest = std::min(weakest,
                         (std::max(l, faceLuminance) + 0.05) / (std::min(l, faceLuminance) + 0.05));
    }
  }
  return weakest;
}

// The colours the face shows, in device pixels.
std::set<QRgb> FaceColours(const QImage& image, qreal ratio) {
  std::set<QRgb> colours;
  const QRect area = FaceIn(image, ratio);
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// The mask of a picture painted at ratio 1 and blown up to ratio 2, as a bitmap would be.
Mask Doubled(const Mask& mask, int side) {
  Mask doubled;
  for (int y = 0; y < 2 * side; ++y)
    for (int x = 0; x < 2 * side; ++x) doubled.push_back(mask[(y / 2) * side + x / 2]);
  return doubled;
}

struct CellPlace {
  int Column, Row;
};

std::vector<CellPlace> CellsOf(char letter) {
  std::vector<CellPlace> places;
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColumnCount; ++c)
      if (NineColours[r][c] == letter) places.push_back({c, r});
  return places;
}

QImage Window(GameWindow& game) {
  return game.Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Shapes : public ::testing::Test {
 protected:
  void SetUp() override { game.SetBoard(NineColours); }
  // As the board's menu does it.
  void Switch() { game->xShapes->Click(); }
  GameWindow game;
};

TEST_F(Shapes, EveryColourHasItsOwnSymbolOnEveryCellStandingOutFromTheFace) {
  Switch();
  ASSERT_TRUE(game->xShapes->Checked());
  std::map<char, Mask> symbols;
  for (const BlockColour& colour : Colours) {
    SCOPED_TRACE(std::string("colour ") + colour.Letter);
    const std::vector<CellPlace> places = CellsOf(colour.Letter);
    ASSERT_GE(places.size(), 10u);
    const Mask first =
        SymbolMask(Painted(game->Cell(places[0].Column, places[0].Row)), colour.Colour);
    EXPECT_FALSE(Empty(first));
    for (const CellPlace& p : places) {
      const QImage image = Painted(game->Cell(p.Column, p.Row));
      EXPECT_EQ(SymbolMask(image, colour.Colour), first) << "at " << CellName(p.Column, p.Row);
      EXPECT_GE(WeakestContrast(image, colour.Colour), 3.0) << "at " << CellName(p.Column, p.Row);
    }
    for (const auto& [other, mask] : symbols)
      EXPECT_NE(mask, first) << "the same symbol as colour " << other;
    symbols[colour.Letter] = first;
  }
}

// The symbol is a shape drawn at the screen's resolution: its edges step by single device
// pixels, with no blend of colours, as the bevel's do.
TEST_F(Shapes, SharpAtDevicePixelRatioTwo) {
  Switch();
  int doubledBitmaps = 0;
  for (const BlockColour& colour : Colours) {
    SCOPED_TRACE(std::string("colour ") + colour.Letter);
    const CellPlace p = CellsOf(colour.Letter).front();
    TColorButton& cell = game->Cell(p.Column, p.Row);
    const QImage sharp = Painted(cell, 2);
    EXPECT_EQ(FaceColours(sharp, 2).size(), 2u) << "the face shows colours between face and symbol";
    const Mask atTwo = SymbolMask(sharp, colour.Colour, 2);
    const Mask atOne = SymbolMask(Painted(cell, 1), colour.Colour, 1);
    doubledBitmaps += atTwo == Doubled(atOne, CellSize - 2 * Bevel);
  }
  // Only outlines of straight lines along the pixel rows (a square, a bar, a cross) come out
  // the same either way.
  EXPECT_LE(doubledBitmaps, 3);
}

TEST_F(Shapes, MarkedAndEmptyCellsShowNone) {
  game->Cell(0, 0).SetColor(EmptyColour);  // marked: white and visible
  const QImage before = Window(game);
  Switch();
  const QImage after = Window(game);
  const QRect marked(game->Cell(0, 0).Widget()->mapTo(&game.Form(), QPoint(0, 0)),
                     QSize(CellSize, CellSize));
  EXPECT_EQ(after.copy(marked), before.copy(marked));
  for (int c = 9; c < ColumnCount; ++c) {
    SCOPED_TRACE(CellName(c, 9));
    ASSERT_FALSE(game->Cell(c, 9).Visible());
    const QRect empty(game->Cell(c, 9).Widget()->mapTo(&game.Form(), QPoint(0, 0)),
                      QSize(CellSize, CellSize));
    EXPECT_EQ(after.copy(empty), before.copy(empty));
  }
}

TEST_F(Shapes, SwitchingOffPaintsEveryPixelAsBefore) {
  const QImage before = Window(game);
  Switch();
  ASSERT_NE(Window(game), before);
  Switch();
  EXPECT_FALSE(game->xShapes->Checked());
  EXPECT_EQ(Window(game), before);
}

}  // namespace
