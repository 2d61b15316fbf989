#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <set>
#include <string>

#include "assets/Assets.h"
#include "platform/controls/TColorButton.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TemporaryFolder.h"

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

// Every colour a block of the board shows, face and bevel, as the game's window paints it.
std::set<QRgb> BoardColours() {
  GameWindow game;
  game.SetBoard(std::vector<std::string>(RowCount, "mgonptryfmgonp"));
  std::set<QRgb> colours;
  for (std::size_t column = 0; column < BlockColours.size(); ++column) {
    const QImage cell = game->Cell(static_cast<int>(column), 0).Widget()->grab().toImage();
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) colours.insert(cell.pixel(x, y));
  }
  return colours;
}

// The pixels of a picture that are neither see-through nor a colour of the board's blocks.
int OtherColours(const QImage& picture) {
  static const std::set<QRgb> board = BoardColours();
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  int others = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      others += qAlpha(argb.pixel(x, y)) != 0 && !board.contains(argb.pixel(x, y));
  return others;
}

// The scalable icon as the desktop draws it: through GDK's pixbuf loader, which is librsvg.
QImage RenderedSvg(int size) {
  TemporaryFolder folder;
  const QString png = QString::fromStdString(folder.File("icon.png"));
  QProcess thumbnailer;
  thumbnailer.start(
      "gdk-pixbuf-thumbnailer",
      {"-s", QString::number(size),
       QString::fromStdString(std::string(PLINKAR_ICON_FOLDER) + "/scalable.svg"), png});
  if (!thumbnailer.waitForFinished(-1) || thumbnailer.exitCode() != 0) return {};
  return QImage(png);
}

// The icon shows the board's own colours at every size, the window's and the desktop's, and no
// colour of a palette near them.
class IconColours : public ::testing::TestWithParam<int> {};

TEST_P(IconColours, AreTheBoardsOwn) {
  const int size = GetParam();
  const QImage drawn = DrawnIcon(size);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(OtherColours(drawn), 0) << "in the " << size << " px file";
  if (ProgramIcon().availableSizes().contains(QSize(size, size))) {
    EXPECT_EQ(OtherColours(ProgramIcon().pixmap(QSize(size, size)).toImage()), 0)
        << "in the window's " << size << " px icon";
  }
  const QImage svg = RenderedSvg(size);
  ASSERT_EQ(svg.size(), QSize(size, size)) << "the scalable icon did not render";
  EXPECT_EQ(OtherColours(svg), 0) << "in the scalable icon at " << size << " px";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconColours,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256, 512));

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
