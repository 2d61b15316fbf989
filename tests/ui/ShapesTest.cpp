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

// A failing comparison of colours names them.
void PrintTo(const QColor& colour, std::ostream* out) {
  *out << colour.name().toStdString();
}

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

// How a colour looks to a player with a colour-vision deficiency: the matrices of Machado,
// Oliveira and Fernandes (2009) at severity 1.0, applied to linear RGB.
struct Vision {
  const char* Name;
  double Matrix[3][3];
};
const Vision Visions[] = {
    {"normal vision", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia",
     {{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
};

double LinearChannel(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The relative luminance of the colour as the player sees it.
double SeenLuminance(const QColor& c, const Vision& vision) {
  const double linear[3] = {LinearChannel(c.redF()), LinearChannel(c.greenF()),
                            LinearChannel(c.blueF())};
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  double luminance = 0;
  for (int row = 0; row < 3; ++row) {
    double seen = 0;
    for (int k = 0; k < 3; ++k) seen += vision.Matrix[row][k] * linear[k];
    luminance += weight[row] * std::clamp(seen, 0.0, 1.0);
  }
  return luminance;
}

double SeenContrast(const QColor& a, const QColor& b, const Vision& vision) {
  const double la = SeenLuminance(a, vision), lb = SeenLuminance(b, vision);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The weakest contrast of any symbol pixel against the face, as a player of that vision sees it.
double WeakestContrast(const QImage& image, TColor face, const Vision& vision) {
  double weakest = 1e9;
  const QRect area = FaceIn(image, 1);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (FromQColor(pixel) == face) continue;
      weakest = std::min(weakest, SeenContrast(pixel, ToQColor(face), vision));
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

// The symbol's ink on a face of `side` device pixels: where it lies and how much of it there is.
struct Ink {
  int Pixels = 0;
  int Left, Right, Top, Bottom;  // the plain face between the ink and each side of the face
  bool Connected = false;        // one shape: every pixel reaches every other across edges
};

Ink InkOf(const Mask& mask, int side) {
  Ink ink;
  int left = side, right = -1, top = side, bottom = -1, first = -1;
  for (int i = 0; i < side * side; ++i) {
    if (!mask[i]) continue;
    const int x = i % side, y = i / side;
    ++ink.Pixels;
    if (first < 0) first = i;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  ink.Left = left, ink.Right = side - 1 - right, ink.Top = top, ink.Bottom = side - 1 - bottom;
  if (first < 0) return ink;
  std::vector<bool> reached(mask.size());
  std::vector<int> todo{first};
  reached[first] = true;
  int count = 0;
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    ++count;
    const int x = i % side, y = i / side;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy, n = ny * side + nx;
      if (nx < 0 || ny < 0 || nx >= side || ny >= side || !mask[n] || reached[n]) continue;
      reached[n] = true;
      todo.push_back(n);
    }
  }
  ink.Connected = count == ink.Pixels;
  return ink;
}

// Whether a device pixel of the cell lies on the focus rectangle, one pixel inside the bevel.
bool OnFocusRing(const QPoint& p, int cellSide, qreal ratio) {
  const int ring = static_cast<int>((Bevel + 1) * ratio), width = static_cast<int>(ratio);
  const auto onLine = [&](int v) {
    return (v >= ring && v < ring + width) || (v >= cellSide - ring - width && v < cellSide - ring);
  };
  const auto within = [&](int v) { return v >= ring && v < cellSide - ring; };
  return (onLine(p.x()) && within(p.y())) || (onLine(p.y()) && within(p.x()));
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
      for (const Vision& vision : Visions)
        EXPECT_GE(WeakestContrast(image, colour.Colour, vision), 3.0)
            << vision.Name << " at " << CellName(p.Column, p.Row);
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

// One row for each of the nine colours, at device pixel ratios 1 and 2.
const qreal Ratios[] = {1, 2};

TEST_F(Shapes, EverySymbolSitsInTheMiddleOfItsFace) {
  Switch();
  for (const BlockColour& colour : Colours) {
    for (qreal ratio : Ratios) {
      SCOPED_TRACE(std::string("colour ") + colour.Letter + " at ratio " +
                   std::to_string(static_cast<int>(ratio)));
      const CellPlace p = CellsOf(colour.Letter).front();
      const int side = static_cast<int>((CellSize - 2 * Bevel) * ratio);
      const Ink ink = InkOf(
          SymbolMask(Painted(game->Cell(p.Column, p.Row), ratio), colour.Colour, ratio), side);
      ASSERT_GT(ink.Pixels, 0);
      EXPECT_EQ(ink.Left, ink.Right);
      EXPECT_EQ(ink.Top, ink.Bottom);
    }
  }
}

// The star holds at least the ink of the bar, the thinnest of the others, and its points are
// joined to its body by whole edges, not by corners.
TEST_F(Shapes, TheStarIsOneSolidShape) {
  Switch();
  for (qreal ratio : Ratios) {
    SCOPED_TRACE("ratio " + std::to_string(static_cast<int>(ratio)));
    const int side = static_cast<int>((CellSize - 2 * Bevel) * ratio);
    const auto inkOf = [&](char letter) {
      const CellPlace p = CellsOf(letter).front();
      return InkOf(SymbolMask(Painted(game->Cell(p.Column, p.Row), ratio), ColourOf(letter), ratio),
                   side);
    };
    const Ink star = inkOf('y'), bar = inkOf('t');
    EXPECT_GE(star.Pixels, bar.Pixels);
    EXPECT_TRUE(star.Connected);
  }
}

// The focused cell differs from the unfocused one only in dots on the rectangle one pixel inside
// the bevel, where the face is plain without the focus: the mark stays within the face and the
// symbol clear of it. Each dot stands out at least 3:1 from the face, also to a colour-blind
// player.
TEST_F(Shapes, TheFocusMarkStandsOutFromEveryFaceAndKeepsClearOfTheSymbol) {
  ASSERT_TRUE(game.Activate());
  for (bool shapes : {false, true}) {
    if (shapes) Switch();
    for (const BlockColour& colour : Colours) {
      for (qreal ratio : Ratios) {
        SCOPED_TRACE(std::string("colour ") + colour.Letter + " at ratio " +
                     std::to_string(static_cast<int>(ratio)) + (shapes ? " with shapes" : ""));
        const CellPlace p = CellsOf(colour.Letter).front();
        TColorButton& cell = game->Cell(p.Column, p.Row);
        const QImage unfocused = Painted(cell, ratio);
        cell.SetFocus();
        ASSERT_TRUE(cell.Focused());
        const QImage focused = Painted(cell, ratio);
        game->bStart->SetFocus();
        const QColor face = ToQColor(colour.Colour);
        int dots = 0;
        for (int y = 0; y < focused.height(); ++y) {
          for (int x = 0; x < focused.width(); ++x) {
            const QColor before = unfocused.pixelColor(x, y), after = focused.pixelColor(x, y);
            if (!OnFocusRing({x, y}, focused.width(), ratio)) {
              ASSERT_EQ(after, before) << "the focus changes " << x << "," << y;
              continue;
            }
            ASSERT_EQ(before, face) << "the symbol reaches the focus mark at " << x << "," << y;
            if (after == face) continue;
            ++dots;
            for (const Vision& vision : Visions)
              ASSERT_GE(SeenContrast(after, face, vision), 3.0)
                  << vision.Name << ", " << after.name().toStdString() << " at " << x << "," << y;
          }
        }
        EXPECT_GT(dots, 0);
      }
    }
  }
}

}  // namespace
