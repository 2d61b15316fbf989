#include "assets/Assets.h"

#include <QImage>
#include <QPixmap>

#include "assets/EmbeddedData.h"

std::span<const std::uint8_t> BackgroundPicture() {
  return {BackgroundJpeg, BackgroundJpegSize};
}

QIcon ProgramIcon() {
  constexpr int IconSize = 32;
  const QImage pixels(IconPixels, IconSize, IconSize, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(pixels));
}
