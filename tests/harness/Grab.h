#pragma once

// What every desktop's screen gives a test: the pixels of a rectangle, and where a window
// stands on it.

#include <cstdint>
#include <filesystem>
#include <vector>

// A pixel in the usual #RRGGBB notation.
using Rgb24 = std::uint32_t;

// The pixels of a rectangle of a window, read at coordinates relative to the rectangle.
class Grab {
 public:
  Grab(int width, int height, std::vector<Rgb24> pixels);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  Rgb24 At(int x, int y) const;
  bool operator==(const Grab&) const = default;
  // The grab as a binary PPM picture, for looking at a failure afterwards.
  void SavePpm(const std::filesystem::path& file) const;

 private:
  int FWidth;
  int FHeight;
  std::vector<Rgb24> FPixels;
};

// A binary PPM picture with 8 bits a channel, as grim writes it and Grab::SavePpm too.
Grab ReadPpm(const std::string& bytes);

// A window's place on the screen and its size.
struct WindowGeometry {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const WindowGeometry&) const = default;
};
