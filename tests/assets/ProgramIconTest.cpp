#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <set>
#include <string>

#include "assets/Assets.h"

namespace {

QImage DrawnIcon(int size) {
  return QImage(QString::fromStdString(std::string(PLINKAR_ICON_FOLDER) + "/" +
                                       std::to_string(size) + ".png"));
}

// The sizes a task bar, a window switcher and a title bar pick from, each one drawn for its size,
// and the very picture that the desktop's icon theme gets.
class WindowIcon : public ::testing::TestWithParam<int> {};

TEST_P(WindowIcon, CarriesTheDrawnPictureOfTheSize) {
  const int size = GetParam();
  const QIcon icon = ProgramIcon();
  ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size))) << "no " << size << " px picture";
  const QImage shown =
      icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage drawn = DrawnIcon(size).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), QSize(size, size));
  EXPECT_EQ(shown, drawn);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowIcon, ::testing::Values(16, 22, 24, 32, 48, 64, 128));

class DrawnIconFile : public ::testing::TestWithParam<int> {};

TEST_P(DrawnIconFile, HasAtMost256ColoursAndShowsSeveralBlocks) {
  const QImage image = DrawnIcon(GetParam());
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(GetParam(), GetParam()));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_LE(image.colorCount(), 256);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  // Each block colour brings its face and two bevel shades.
  EXPECT_GE(colours.size(), 12u);
}

// Each size is drawn for itself: none is a smaller one enlarged by a whole factor.
TEST_P(DrawnIconFile, IsNoSmallerIconEnlarged) {
  const int size = GetParam();
  const QImage image = DrawnIcon(size).convertToFormat(QImage::Format_ARGB32);
  for (int smaller : {16, 22, 24, 32, 48, 64, 128, 256}) {
    if (smaller >= size || size % smaller != 0) continue;
    const QImage enlarged = DrawnIcon(smaller)
                                .convertToFormat(QImage::Format_ARGB32)
                                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(image != enlarged)
        << "the " << size << " px icon is the " << smaller << " px one enlarged";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnIconFile,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256, 512));

}  // namespace
