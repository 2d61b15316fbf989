#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "assets/Assets.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/TImage.h"

namespace {

// What the control shows on screen, once it is shown and painted.
QImage Shown(TImage& image) {
  image.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&image));
  return image.grab().toImage();
}

TEST(TImage, ShowsThePictureAtItsNaturalSizeFromTheTopLeft) {
  TImage image(nullptr, "Image1");
  image.SetBounds(0, 0, 448, 320);
  image.LoadJpeg(BackgroundPicture());
  const QImage& picture = image.Picture();
  ASSERT_EQ(picture.size(), QSize(448, 320));
  const QImage screen = Shown(image);
  for (const QPoint at : {QPoint(0, 0), QPoint(447, 319), QPoint(447, 0), QPoint(0, 319),
                          QPoint(224, 160), QPoint(330, 146)})
    EXPECT_EQ(screen.pixel(at), picture.pixel(at)) << "at " << at.x() << "," << at.y();
}

// In a control larger than its picture the picture is neither stretched nor centred: it stays
// at the top-left, and beyond it the control shows what an empty control shows.
TEST(TImage, InALargerControlThePictureKeepsItsSizeAndPlace) {
  TImage empty(nullptr, "Empty");
  empty.SetBounds(0, 0, 600, 400);
  TImage image(nullptr, "Image1");
  image.SetBounds(0, 0, 600, 400);
  image.LoadJpeg(BackgroundPicture());
  const QImage& picture = image.Picture();
  const QImage screen = Shown(image);
  const QImage nothing = Shown(empty);
  for (const QPoint at : {QPoint(0, 0), QPoint(447, 319), QPoint(100, 250)})
    EXPECT_EQ(screen.pixel(at), picture.pixel(at)) << "at " << at.x() << "," << at.y();
  for (const QPoint at : {QPoint(448, 0), QPoint(0, 320), QPoint(448, 320), QPoint(599, 399)})
    EXPECT_EQ(screen.pixel(at), nothing.pixel(at)) << "at " << at.x() << "," << at.y();
}

TEST(TImage, ADamagedPictureThrowsAndKeepsTheShownOne) {
  TImage image(nullptr, "Image1");
  image.LoadJpeg(BackgroundPicture());
  const QImage before = image.Picture();
  const auto picture = BackgroundPicture();
  EXPECT_THROW(image.LoadJpeg(picture.first(picture.size() / 2)), Exception);
  EXPECT_EQ(image.Picture(), before);
}

}  // namespace
