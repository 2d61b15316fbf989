#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/controls/QtColor.h"
#include "platform/controls/TVrNum.h"

namespace {

constexpr TColor Background = clBlack;
constexpr TColor Unlit = Rgb(0x003E71);
constexpr TColor Lit = Rgb(0x84C8FF);

// The score display as the game's window has it.
void DesignScore(TVrNum& num) {
  num.SetBounds(48, 124, 65, 29);
  num.SetDigits(4);
  num.SetRange(0, 9999);
  num.SetDigitSize(11, 20);
  num.SetSpacing(4);
  num.SetColor(Background);
  num.SetColorLow(Unlit);
  num.SetColorHigh(Lit);
}

// Two neighbouring pixels inside each segment of an 11 × 20 digit, in the order a (top),
// b (upper right), c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
using PixelPair = std::pair<QPoint, QPoint>;
const std::array<PixelPair, 7> SegmentPixels = {{
    {{5, 0}, {6, 0}},
    {{10, 4}, {10, 5}},
    {{10, 14}, {10, 15}},
    {{5, 19}, {6, 19}},
    {{0, 14}, {0, 15}},
    {{0, 4}, {0, 5}},
    {{5, 9}, {6, 9}},
}};

// The lit segments of each digit, as letters a … g; ' ' is the blank digit.
std::string LitSegments(char digit) {
  switch (digit) {
    case '0':
      return "abcdef";
    case '1':
      return "bc";
    case '2':
      return "abdeg";
    case '3':
      return "abcdg";
    case '4':
      return "bcfg";
    case '5':
      return "acdfg";
    case '6':
      return "acdefg";
    case '7':
      return "abc";
    case '8':
      return "abcdefg";
    case '9':
      return "abcdfg";
    default:
      return "";
  }
}

TColor At(const QImage& image, QPoint p) {
  return FromQColor(QColor(image.pixel(p)));
}

// Checks the glyph at `left`,`top` of the picture shows `digit`: every segment that must be
// lit has lit pixels, every other one the checkerboard of the unlit colour and the
// background, and the space between the segments is background.
void ExpectGlyph(const QImage& image, int left, int top, char digit, const std::string& where) {
  const QPoint origin(left, top);
  const std::string lit = LitSegments(digit);
  for (int s = 0; s < 7; ++s) {
    const char segment = static_cast<char>('a' + s);
    const TColor first = At(image, origin + SegmentPixels[s].first);
    const TColor second = At(image, origin + SegmentPixels[s].second);
    const std::string what = where + " segment " + segment;
    if (lit.find(segment) != std::string::npos) {
      EXPECT_EQ(first, Lit) << what << " should be lit";
      EXPECT_EQ(second, Lit) << what << " should be lit";
    } else {
      const bool checker =
          (first == Unlit && second == Background) || (first == Background && second == Unlit);
      EXPECT_TRUE(checker) << what << " should be unlit: " << std::hex << first << " " << second;
    }
  }
  for (QPoint gap : {QPoint(5, 5), QPoint(5, 14), QPoint(0, 0), QPoint(10, 19)})
    EXPECT_EQ(At(image, origin + gap), Background) << where << " gap " << gap.x() << "," << gap.y();
}

struct ScoreCase {
  int set;
  int value;
  const char* shown;  // one character per glyph position, ' ' for a blank digit
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << "SetValue(" << c.set << ")";
}

class TVrNumShows : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(TVrNumShows, ClampedValueRightAlignedWithBlankDigitsInFront) {
  const ScoreCase c = GetParam();
  TVrNum num(nullptr, "vScore");
  DesignScore(num);
  num.SetValue(c.set);
  EXPECT_EQ(num.Value(), c.value);

  const QImage image = num.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(65, 29));
  for (int position = 0; position < 4; ++position)
    ExpectGlyph(image, num.GlyphLeft(position), num.GlyphTop(), c.shown[position],
                "value " + std::to_string(c.set) + " position " + std::to_string(position));
}

INSTANTIATE_TEST_SUITE_P(Score, TVrNumShows,
                         ::testing::Values(ScoreCase{0, 0, "   0"}, ScoreCase{7, 7, "   7"},
                                           ScoreCase{1234, 1234, "1234"},
                                           ScoreCase{9999, 9999, "9999"},
                                           ScoreCase{12345, 9999, "9999"}, ScoreCase{-5, 0, "   0"},
                                           ScoreCase{80, 80, "  80"}, ScoreCase{456, 456, " 456"}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                           const int set = info.param.set;
                           return (set < 0 ? "SetMinus" : "Set") + std::to_string(std::abs(set));
                         });

TEST(TVrNum, GlyphRowIsCentredInTheScoreDisplay) {
  TVrNum num(nullptr, "vScore");
  DesignScore(num);
  EXPECT_EQ(num.GlyphLeft(0), 4);
  EXPECT_EQ(num.GlyphLeft(1), 19);
  EXPECT_EQ(num.GlyphLeft(2), 34);
  EXPECT_EQ(num.GlyphLeft(3), 49);
  EXPECT_EQ(num.GlyphTop(), 4);

  // Outside the glyphs there is only background: the frame round the row and the spacing.
  num.SetValue(8888);
  const QImage image = num.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 65; ++x) {
      const bool inGlyph = y >= 4 && y < 24 && (x - 4) % 15 < 11 && x >= 4 && x < 60;
      if (!inGlyph) {
        ASSERT_EQ(At(image, {x, y}), Background) << x << "," << y;
      }
    }
  }
}

TEST(TVrNum, ColourChangesRebuildTheDigits) {
  TVrNum num(nullptr, "vScore");
  DesignScore(num);
  num.SetValue(1);
  num.SetColorHigh(clRed);
  num.SetColorLow(clGreen);
  num.SetColor(clWhite);
  const QImage image = num.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint last(num.GlyphLeft(3), num.GlyphTop());
  EXPECT_EQ(At(image, last + SegmentPixels[1].first), clRed);
  const TColor a1 = At(image, last + SegmentPixels[0].first);
  const TColor a2 = At(image, last + SegmentPixels[0].second);
  EXPECT_TRUE((a1 == clGreen && a2 == clWhite) || (a1 == clWhite && a2 == clGreen));
  EXPECT_EQ(At(image, {0, 0}), clWhite);
}

TEST(TVrNum, RangeChangeClampsTheValue) {
  TVrNum num(nullptr, "vScore");
  DesignScore(num);
  num.SetValue(5000);
  num.SetRange(0, 99);
  EXPECT_EQ(num.Value(), 99);
  num.SetRange(200, 300);
  EXPECT_EQ(num.Value(), 200);
}

// The move's pause shows the score before any event is processed, so a new value must be on
// screen at once, not at the next paint event.
TEST(TVrNum, NewValueIsOnScreenBeforeEventsAreProcessed) {
  TVrNum num(nullptr, "vScore");
  DesignScore(num);
  num.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&num));

  num.SetValue(1234);
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(num.winId())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(screen.isNull());
  for (int position = 0; position < 4; ++position)
    ExpectGlyph(screen, num.GlyphLeft(position), num.GlyphTop(), "1234"[position],
                "on screen, position " + std::to_string(position));
}

}  // namespace
