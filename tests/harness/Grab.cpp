/*
 * Holds a picture's pixels row by row and converts them to and from binary PPM.
 */
#include "tests/harness/Grab.h"
#include "tools/FileBytes.h"

#include <sstream>
#include <stdexcept>
#include <string>

Grab::Grab(int width, int height, std::vector<Rgb24> pixels)
    : FWidth(width), FHeight(height), FPixels(std::move(pixels)) {}

Rgb24 Grab::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
    throw std::runtime_error("pixel " + std::to_string(x) + "," + std::to_string(y) +
                             " lies outside the grab");
  // Widened before multiplying, so the index is not computed in int. In a grab 4 wide, pixel (1,
  // 2) is at 2 * 4 + 1 = 9.
  return FPixels[static_cast<size_t>(y) * FWidth + x];
}

void Grab::SavePpm(const std::filesystem::path& file) const {
  std::string ppm = "P6\n" + std::to_string(FWidth) + ' ' + std::to_string(FHeight) + "\n255\n";
  for (Rgb24 p : FPixels)
    ppm += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
  WriteFileBytes(file, ppm);
}

Grab ReadPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Exactly one whitespace byte ends the header; skipping more could eat pixel bytes that look
  // like whitespace.
  in.get();
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
    throw std::runtime_error("no 8-bit PPM picture");
  const auto start = static_cast<std::size_t>(in.tellg());
  // A 2 by 1 picture with the header "P6\n2 1\n255\n" starts its pixels at 11 and needs 17 bytes.
  if (bytes.size() < start + 3u * width * height) throw std::runtime_error("short PPM picture");
  std::vector<Rgb24> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto byte = [&](std::size_t k) {
      // Through unsigned char first, or a byte of 0x80 and up could sign-extend and spoil the
      // other channels.
      return static_cast<Rgb24>(static_cast<unsigned char>(bytes[start + 3 * i + k]));
    };
    pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
  }
  return Grab(width, height, std::move(pixels));
}
