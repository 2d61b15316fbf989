/*
 * Checks the background picture in two ways: on its raw bytes, for what the JPEG markers declare,
 * and on the decoded image, for size, pixel format and variety of colour and brightness.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <set>

#include "assets/Assets.h"
#include "platform/media/JpegDecoder.h"
#include "tests/support/JpegFixtures.h"

namespace {

std::vector<std::uint8_t> PictureBytes() {
  const auto picture = BackgroundPicture();
  return {picture.begin(), picture.end()};
}

TEST(BackgroundPicture, IsABaselineJfifColourJpegOfTheBoardsSize) {
  const JpegMarkers markers = ReadMarkers(PictureBytes());
  EXPECT_TRUE(markers.jfif);
  EXPECT_EQ(markers.frameMarker, 0xC0) << "not baseline sequential";
  EXPECT_EQ(markers.width, 448);
  EXPECT_EQ(markers.height, 320);
  EXPECT_EQ(markers.components, 3);
}

TEST(BackgroundPicture, DecodesAtItsNaturalSize) {
  const QImage picture = DecodeJpeg(BackgroundPicture());
  EXPECT_EQ(picture.size(), QSize(448, 320));
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
}

// A photograph has many colours and a wide spread of brightness; a flat or nearly flat fill
// (or an all-black decode) has neither.
TEST(BackgroundPicture, IsNotAFlatImage) {
  const QImage picture = DecodeJpeg(BackgroundPicture());
  std::set<QRgb> colours;
  double sum = 0, squares = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      colours.insert(pixel);
      const double grey = qGray(pixel);
      sum += grey;
      squares += grey * grey;
    }
  }
  const double count = static_cast<double>(picture.width()) * picture.height();
  // The standard deviation of the grey values: the root of the mean square less the squared mean.
  // Half the pixels at 0 and half at 40 would give the root of 800 - 400, so 20, which just misses
  // the limit below.
  const double spread = std::sqrt(squares / count - (sum / count) * (sum / count));
  EXPECT_GT(colours.size(), 2000u);
  EXPECT_GT(spread, 20.0);
}

}  // namespace
