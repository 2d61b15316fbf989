/*
 * Renders the gradient control off screen and compares its pixels with expected colours. A
 * parameterised test takes size and swap flag from a case, sets up the control, grabs it once and
 * checks the end rows, the evenness of each row and the progress of each channel between them. A
 * separate test resizes a control that is already set up.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/controls/QtColor.h"
#include "platform/controls/TVrGradient.h"

namespace {

constexpr TColor Start = Rgb(0x007095);
constexpr TColor End = Rgb(0xCEEDFF);

struct GradientCase {
  int width, height;
  bool swap;
  // Expected colours of the first and last row, not inputs. A swapped case lists End first, and a
  // height of 1 has Start in both.
  TColor top, bottom;
};

void PrintTo(const GradientCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << (c.swap ? " swapped" : "");
}

class TVrGradientFills : public ::testing::TestWithParam<GradientCase> {};

TEST_P(TVrGradientFills, OnePixelRowsFromTopColourToBottomColour) {
  const GradientCase c = GetParam();
  TVrGradient gradient(nullptr, "VrGradient1");
  gradient.SetBounds(4, 4, c.width, c.height);
  gradient.SetStartColor(Start);
  gradient.SetEndColor(End);
  gradient.SetSwapColors(c.swap);

  const QImage image = gradient.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(c.width, c.height));
  auto row = [&](int y) { return FromQColor(image.pixelColor(0, y)); };

  EXPECT_EQ(row(0), c.top);
  EXPECT_EQ(row(c.height - 1), c.bottom);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 1; x < c.width; ++x)
      ASSERT_EQ(FromQColor(image.pixelColor(x, y)), row(y)) << "row " << y << " column " << x;
  }
  // Each channel moves steadily from the top colour to the bottom colour.
  for (auto channel : {RedOf, GreenOf, BlueOf}) {
    const int from = channel(c.top), to = channel(c.bottom);
    for (int y = 1; y < c.height; ++y) {
      const int step = channel(row(y)) - channel(row(y - 1));
      EXPECT_TRUE(to >= from ? step >= 0 : step <= 0) << "row " << y;
    }
    // Below three rows there is no row between the ends, and a height of 1 would make the divisor
    // below zero.
    if (c.height < 3) continue;
    const int middle = c.height / 2;
    // For height 53 the middle is row 26, so a channel going from 0 to 206 should be at 0 + 206 *
    // 26 / 52 = 103, give or take 1 for rounding.
    const double linear = from + (to - from) * middle / static_cast<double>(c.height - 1);
    EXPECT_LE(std::abs(channel(row(middle)) - linear), 1.0) << "middle row " << middle;
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, TVrGradientFills,
                         ::testing::Values(GradientCase{624, 53, false, Start, End},
                                           GradientCase{624, 53, true, End, Start},
                                           GradientCase{156, 338, true, End, Start},
                                           GradientCase{30, 2, false, Start, End},
                                           GradientCase{30, 1, false, Start, Start}),
                         [](const ::testing::TestParamInfo<GradientCase>& info) {
                           const GradientCase& c = info.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  (c.swap ? "Swapped" : "");
                         });

TEST(TVrGradient, FollowsItsSizeWhenStretched) {
  TVrGradient gradient(nullptr, "VrGradient1");
  gradient.SetStartColor(Start);
  gradient.SetEndColor(End);
  gradient.SetBounds(4, 4, 624, 53);
  gradient.SetBounds(4, 4, 900, 120);
  const QImage image = gradient.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Column 899 and row 119 lie outside the first size of 624 x 53, so only a fill made for the
  // second size can colour them.
  EXPECT_EQ(FromQColor(image.pixelColor(899, 0)), Start);
  EXPECT_EQ(FromQColor(image.pixelColor(899, 119)), End);
}

}  // namespace
