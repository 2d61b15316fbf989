// The program icon: a little board of bevelled blocks in the game's colours.

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <stdexcept>

#include "assets/maker/AssetMaker.h"
#include "platform/base/Colors.h"

namespace {

constexpr int IconSize = 32;
constexpr int Blocks = 4;
constexpr int BlockSize = IconSize / Blocks;
constexpr int Bevel = 2;

// Two small groups of equal colour, as on a board waiting for a click.
constexpr TColor Layout[Blocks][Blocks] = {
    {clMaroon, clGreen, clGreen, clNavy},
    {clOlive, clMaroon, clNavy, clNavy},
    {clOlive, clOlive, clTeal, clMaroon},
    {clNavy, clGreen, clMaroon, clPurple},
};

QRgb Shifted(TColor c, int delta) {
  auto shift = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
  return qRgb(shift(RedOf(c)), shift(GreenOf(c)), shift(BlueOf(c)));
}

// The same bevel as a block on the board: lighter top and left edges, darker bottom and right
// ones, meeting on the diagonals.
void PaintBlock(QImage& icon, int left, int top, TColor face) {
  for (int y = 0; y < BlockSize; ++y) {
    for (int x = 0; x < BlockSize; ++x) {
      const int nearLight = std::min(x, y);  // distance to the top or left edge
      const int nearDark = std::min(BlockSize - 1 - x, BlockSize - 1 - y);
      QRgb colour = Shifted(face, 0);
      if (nearLight < Bevel && nearLight <= nearDark)
        colour = Shifted(face, 64);
      else if (nearDark < Bevel)
        colour = Shifted(face, -64);
      icon.setPixel(left + x, top + y, colour);
    }
  }
}

}  // namespace

void MakeIcon(const std::filesystem::path& png) {
  QImage icon(IconSize, IconSize, QImage::Format_RGB32);
  for (int row = 0; row < Blocks; ++row)
    for (int column = 0; column < Blocks; ++column)
      PaintBlock(icon, column * BlockSize, row * BlockSize, Layout[row][column]);
  const QImage indexed = icon.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!indexed.save(&buffer, "PNG")) throw std::runtime_error("cannot encode the icon as PNG");
  WriteFileBytes(png, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void MakeIconPixels(const std::filesystem::path& png, const std::filesystem::path& pixels) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(png);
  const QImage icon = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")
                          .convertToFormat(QImage::Format_ARGB32);
  if (icon.size() != QSize(IconSize, IconSize))
    throw std::runtime_error(png.string() + " is not the 32 x 32 icon");
  const auto* first = icon.constBits();
  WriteFileBytes(pixels, std::vector<std::uint8_t>(first, first + icon.sizeInBytes()));
}
