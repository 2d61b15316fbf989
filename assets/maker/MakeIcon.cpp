// The program icon: a little board of bevelled blocks in the game's colours, drawn afresh at
// every size a desktop asks for, and once more as a scalable picture.

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "assets/maker/AssetMaker.h"
#include "platform/base/Colors.h"
#include "tools/FileBytes.h"

namespace {

constexpr int Blocks = 4;
// The size whose geometry the scalable picture takes.
constexpr int ScalableSize = 256;

// Two small groups of equal colour, as on a board waiting for a click.
constexpr TColor Layout[Blocks][Blocks] = {
    {clMaroon, clGreen, clGreen, clNavy},
    {clOlive, clMaroon, clNavy, clNavy},
    {clOlive, clOlive, clTeal, clMaroon},
    {clNavy, clGreen, clMaroon, clPurple},
};

struct Shades {
  QRgb Face, Light, Dark;
};

QRgb Shifted(TColor c, int delta) {
  auto shift = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
  return qRgb(shift(RedOf(c)), shift(GreenOf(c)), shift(BlueOf(c)));
}

// The shades of a block on the board: its face, lightened top and left edges, darkened bottom
// and right ones.
Shades ShadesOf(TColor face) {
  return {Shifted(face, 0), Shifted(face, 64), Shifted(face, -64)};
}

// Where the blocks of an icon of a given size sit: whole pixels each, the board centred when
// the size does not split into four.
struct Geometry {
  int Block, Bevel, Margin;
};

// On a small icon the bevel takes a larger share of the block, or it would vanish; on a large
// one a smaller share, or it would look heavy: it grows with the block's size to the power 2/3.
// A 32 px icon, with blocks of 8 px, has the bevel of 2 px it always had.
Geometry GeometryOf(int size) {
  const int block = size / Blocks;
  if (block < 3)
    throw std::runtime_error("an icon of " + std::to_string(size) + " px is too small");
  const int bevel = std::max(1, static_cast<int>(std::lround(std::cbrt(block * block) / 2.0)));
  return {block, bevel, (size - Blocks * block) / 2};
}

// The picture with a table of exactly the colours it holds, numbered in the order they first
// appear: an icon of at most 256 colours that shows the board's own, not the nearest of a fixed
// palette.
QImage Indexed(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  QImage indexed(argb.size(), QImage::Format_Indexed8);
  QList<QRgb> table;
  std::map<QRgb, int> numbers;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb colour = argb.pixel(x, y);
      const auto [number, added] = numbers.emplace(colour, static_cast<int>(table.size()));
      if (added) {
        if (table.size() == 256) throw std::runtime_error("an icon holds more than 256 colours");
        table.push_back(colour);
      }
      indexed.scanLine(y)[x] = static_cast<uchar>(number->second);
    }
  }
  indexed.setColorTable(table);
  return indexed;
}

// The same bevel as a block on the board: the edges meet on the diagonals.
void PaintBlock(QImage& icon, int left, int top, const Geometry& g, const Shades& shades) {
  for (int y = 0; y < g.Block; ++y) {
    for (int x = 0; x < g.Block; ++x) {
      const int nearLight = std::min(x, y);  // distance to the top or left edge
      const int nearDark = std::min(g.Block - 1 - x, g.Block - 1 - y);
      QRgb colour = shades.Face;
      if (nearLight < g.Bevel && nearLight <= nearDark)
        colour = shades.Light;
      else if (nearDark < g.Bevel)
        colour = shades.Dark;
      icon.setPixel(left + x, top + y, colour);
    }
  }
}

QImage DrawIcon(int size) {
  const Geometry g = GeometryOf(size);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  for (int row = 0; row < Blocks; ++row)
    for (int column = 0; column < Blocks; ++column)
      PaintBlock(icon, g.Margin + column * g.Block, g.Margin + row * g.Block, g,
                 ShadesOf(Layout[row][column]));
  return Indexed(icon);
}

void WritePng(const QImage& image, const std::filesystem::path& png) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("cannot encode " + png.string());
  WriteOutput(png, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string SvgColour(QRgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(colour), qGreen(colour), qBlue(colour));
  return text;
}

std::string SvgPoints(std::initializer_list<std::pair<int, int>> points) {
  std::string text;
  for (const auto& [x, y] : points) {
    if (!text.empty()) text += ' ';
    text += std::to_string(x) + ',' + std::to_string(y);
  }
  return text;
}

// The picture of the 256 px icon as shapes: each block a face with a light and a dark frame
// half, meeting on its diagonals.
std::string DrawScalableIcon() {
  const Geometry g = GeometryOf(ScalableSize);
  const int s = ScalableSize;
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << s << "\" height=\"" << s
      << "\" viewBox=\"0 0 " << s << ' ' << s << "\" shape-rendering=\"crispEdges\">\n"
      << "  <title>Plinkar</title>\n";
  for (int row = 0; row < Blocks; ++row) {
    for (int column = 0; column < Blocks; ++column) {
      const Shades shades = ShadesOf(Layout[row][column]);
      const int x = g.Margin + column * g.Block, y = g.Margin + row * g.Block;
      const int b = g.Block, v = g.Bevel;
      svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << b << "\" height=\"" << b
          << "\" fill=\"" << SvgColour(shades.Face) << "\"/>\n"
          << "  <polygon points=\""
          << SvgPoints({{x, y},
                        {x + b, y},
                        {x + b - v, y + v},
                        {x + v, y + v},
                        {x + v, y + b - v},
                        {x, y + b}})
          << "\" fill=\"" << SvgColour(shades.Light) << "\"/>\n"
          << "  <polygon points=\""
          << SvgPoints({{x + b, y + b},
                        {x, y + b},
                        {x + v, y + b - v},
                        {x + b - v, y + b - v},
                        {x + b - v, y + v},
                        {x + b, y}})
          << "\" fill=\"" << SvgColour(shades.Dark) << "\"/>\n";
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

QImage ReadPng(const std::filesystem::path& png) {
  const std::string bytes = ReadFileBytes(png);
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                        static_cast<int>(bytes.size()), "PNG");
  if (image.isNull() || image.width() != image.height())
    throw std::runtime_error(png.string() + " is no square icon");
  return Indexed(image);
}

void Append(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(&word);
  bytes.insert(bytes.end(), first, first + sizeof word);
}

}  // namespace

void MakeIcons(const std::filesystem::path& folder, const std::vector<int>& sizes) {
  for (int size : sizes) WritePng(DrawIcon(size), folder / (std::to_string(size) + ".png"));
  const std::string svg = DrawScalableIcon();
  WriteOutput(folder / "scalable.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

void MakeIconPixels(const std::filesystem::path& pixels,
                    const std::vector<std::filesystem::path>& pngs) {
  std::vector<std::uint8_t> bytes;
  for (const auto& png : pngs) {
    const QImage icon = ReadPng(png);
    Append(bytes, static_cast<std::uint32_t>(icon.width()));
    Append(bytes, static_cast<std::uint32_t>(icon.colorCount()));
    for (QRgb colour : icon.colorTable()) Append(bytes, colour);
    for (int y = 0; y < icon.height(); ++y)
      bytes.insert(bytes.end(), icon.constScanLine(y), icon.constScanLine(y) + icon.width());
    // Each picture starts on a whole word, where the program reads its words in place.
    bytes.resize((bytes.size() + 3) / 4 * 4);
  }
  WriteOutput(pixels, bytes);
}
