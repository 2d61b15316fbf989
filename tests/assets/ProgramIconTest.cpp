#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <set>

#include "assets/Assets.h"
#include "assets/EmbeddedData.h"

namespace {

TEST(ProgramIcon, IsOne32By32Image) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_EQ(sizes.size(), 1);
  EXPECT_EQ(sizes.front(), QSize(32, 32));
}

// The window shows the unpacked pixels; the desktop menu gets the PNG. Both must be one picture.
TEST(ProgramIcon, WindowIconIsThePngThatIsInstalled) {
  const QImage png = QImage::fromData(IconPng, static_cast<int>(IconPngSize), "PNG")
                         .convertToFormat(QImage::Format_ARGB32);
  const QImage shown =
      ProgramIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), png.size());
  EXPECT_EQ(shown, png);
}

TEST(ProgramIcon, HasAtMost256ColoursAndShowsSeveralBlocks) {
  const QImage image = QImage::fromData(IconPng, static_cast<int>(IconPngSize), "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_LE(image.colorCount(), 256);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  // Each block colour brings its face and two bevel shades.
  EXPECT_GE(colours.size(), 12u);
}

}  // namespace
