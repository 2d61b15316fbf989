/*
 * Gives out the embedded pictures: the JPEG as a view of its bytes, the icon rebuilt from packed
 * records.
 */
#include "assets/Assets.h"

#include <QImage>
#include <QPixmap>
#include <cstring>

#include "assets/EmbeddedData.h"

std::span<const std::uint8_t> BackgroundPicture() {
  return {BackgroundJpeg, BackgroundJpegSize};
}

namespace {

// Moves the caller's offset past the word, so calls must follow the data's order.
std::uint32_t WordAt(std::size_t& at) {
  std::uint32_t word;
  std::memcpy(&word, IconPixels + at, sizeof word);
  at += sizeof word;
  return word;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (std::size_t at = 0; at < IconPixelsSize;) {
    const int size = static_cast<int>(WordAt(at));
    QList<QRgb> colours(static_cast<qsizetype>(WordAt(at)));
    for (QRgb& colour : colours) colour = WordAt(at);
    QImage picture(size, size, QImage::Format_Indexed8);
    picture.setColorTable(colours);
    // Copied row by row: QImage pads scan lines to four bytes, the stored rows have no padding.
    for (int y = 0; y < size; ++y, at += static_cast<std::size_t>(size))
      std::memcpy(picture.scanLine(y), IconPixels + at, static_cast<std::size_t>(size));
    // Rounds up to the next record's start: 289 becomes 292, 292 stays.
    at = (at + 3) / 4 * 4;
    icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}
