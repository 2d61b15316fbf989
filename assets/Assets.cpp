#include "assets/Assets.h"

#include <QImage>
#include <QPixmap>

#include "assets/EmbeddedData.h"

std::span<const std::uint8_t> BackgroundPicture() {
  return {BackgroundJpeg, BackgroundJpegSize};
}

QIcon ProgramIcon() {
  return QIcon(QPixmap::fromImage(QImage::fromData(IconPng, static_cast<int>(IconPngSize), "PNG")));
}
