// The board's background photograph: a sunset over hills and a lake, painted from smooth noise
// so it looks like a photo behind the blocks, encoded as a baseline JFIF JPEG with libjpeg.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include "assets/maker/AssetMaker.h"
#include "tools/FileBytes.h"

namespace {

constexpr int Width = 448;
constexpr int Height = 320;
constexpr int Quality = 85;
constexpr double Shore = 212;  // the water line: sky and hills above, lake below
constexpr double SunX = 330, SunY = 146, SunRadius = 20;

struct Rgb {
  double r, g, b;
};

Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator*(Rgb a, double k) {
  return {a.r * k, a.g * k, a.b * k};
}
Rgb Mix(Rgb a, Rgb b, double t) {
  return a * (1 - t) + b * t;
}

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
double SmoothStep(double edge0, double edge1, double v) {
  const double t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// A fixed integer hash, so the picture is the same on every build and every machine.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return Hash(x, y, seed) / 4294967295.0;
}

// Smoothly interpolated value noise in 0 … 1.
double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = SmoothStep(0, 1, x - fx), ty = SmoothStep(0, 1, y - fy);
  const double top = Lattice(ix, iy, seed) * (1 - tx) + Lattice(ix + 1, iy, seed) * tx;
  const double bottom = Lattice(ix, iy + 1, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, seed) * tx;
  return top * (1 - ty) + bottom * ty;
}

// Several octaves of noise: soft large shapes with finer detail on top, in 0 … 1.
double Fractal(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + i) * amplitude;
    weight += amplitude;
    amplitude *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return sum / weight;
}

Rgb SkyGradient(double y) {
  struct Stop {
    double at;
    Rgb colour;
  };
  static constexpr Stop stops[] = {
      {0.00, {34, 36, 92}},   {0.30, {92, 62, 132}},   {0.55, {196, 98, 118}},
      {0.78, {246, 146, 92}}, {0.92, {255, 196, 118}}, {1.00, {255, 222, 160}},
  };
  const double t = Clamp01(y / Shore);
  for (std::size_t i = 1; i < std::size(stops); ++i) {
    if (t <= stops[i].at) {
      const double local = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return Mix(stops[i - 1].colour, stops[i].colour, SmoothStep(0, 1, local));
    }
  }
  return stops[std::size(stops) - 1].colour;
}

Rgb Sky(double x, double y) {
  Rgb colour = SkyGradient(y);
  const double distance = std::hypot(x - SunX, (y - SunY) * 1.15);
  // Glow around the sun, wide and warm, then the bright disc with a soft rim.
  colour = colour + Rgb{255, 150, 70} * (0.55 * std::exp(-distance / 70));
  colour = colour + Rgb{255, 210, 150} * (0.45 * std::exp(-distance / 24));
  colour =
      Mix(colour, Rgb{255, 246, 214}, 1 - SmoothStep(SunRadius - 1.5, SunRadius + 1.5, distance));
  // Streaks of cloud, lit pink near the sun and violet far from it.
  const double cloud = Fractal(x / 95, y / 16, 11, 5);
  const double band = SmoothStep(18, 60, y) * (1 - SmoothStep(120, 165, y));
  const double cover = SmoothStep(0.52, 0.72, cloud) * band;
  const Rgb lit = Mix(Rgb{150, 88, 150}, Rgb{255, 170, 140}, std::exp(-std::abs(x - SunX) / 160));
  return Mix(colour, lit, cover * 0.85);
}

struct Ridge {
  double base, height, scale;
  std::uint32_t seed;
  Rgb top, bottom;
  double haze;
};

// Far ridges are pale with haze, near ones dark, as seen against the setting sun.
constexpr Ridge Ridges[] = {
    {196, 62, 150, 21, {170, 104, 140}, {150, 96, 138}, 0.45},
    {206, 44, 110, 31, {104, 62, 104}, {86, 54, 96}, 0.2},
    {213, 30, 70, 41, {52, 34, 66}, {40, 28, 56}, 0.05},
};

double RidgeLine(const Ridge& ridge, double x) {
  return ridge.base - ridge.height * Fractal(x / ridge.scale, ridge.seed * 0.37, ridge.seed, 5);
}

// The scene above the water line: sky, then the ridges from far to near.
Rgb Landscape(double x, double y) {
  Rgb colour = Sky(x, y);
  for (const Ridge& ridge : Ridges) {
    const double line = RidgeLine(ridge, x);
    const double inside = SmoothStep(line - 0.6, line + 0.6, y);
    if (inside <= 0) continue;
    const double depth = Clamp01((y - line) / std::max(8.0, Shore - line));
    Rgb hill = Mix(ridge.top, ridge.bottom, depth);
    hill = hill * (0.9 + 0.2 * Fractal(x / 9, y / 6, ridge.seed + 7, 3));
    hill = Mix(hill, SkyGradient(y), ridge.haze * (1 - depth * 0.5));
    colour = Mix(colour, hill, inside);
  }
  return colour;
}

// The lake mirrors the landscape, darker and bluer, broken up by ripples that grow towards the
// viewer, with the sun's glitter on the water below it.
Rgb Lake(double x, double y) {
  const double below = y - Shore;
  const double ripple = Fractal(x / 40, y / 2.5, 51, 3) - 0.5;
  const double mirroredY = Shore - below - ripple * (1.5 + below * 0.08);
  const double mirroredX = x + ripple * below * 0.12;
  const Rgb mirrored = Landscape(mirroredX, std::max(0.0, mirroredY));
  // Bright parts (the sun) keep their warmth in the water; the rest turns darker and bluer.
  const double light = Clamp01((mirrored.r + mirrored.g + mirrored.b) / 765);
  const double dim = 1 - light * light;
  Rgb colour = mirrored * (1 - 0.28 * dim);
  colour = Mix(colour, Rgb{24, 34, 74}, (0.18 + 0.3 * SmoothStep(0, Height - Shore, below)) * dim);
  const double glitter = SmoothStep(0.62, 0.8, Fractal(x / 14, y / 1.6, 61, 2)) *
                         std::exp(-std::abs(x - SunX) / (10 + below * 0.5)) *
                         (1 - SmoothStep(40, 110, below));
  colour = colour + Rgb{255, 200, 140} * (0.8 * glitter);
  // A thin bright seam where the water meets the far shore.
  colour = colour + Rgb{255, 190, 130} * (0.25 * std::exp(-below / 1.5));
  return colour;
}

// A dark grassy bank in the lower left corner, as if the photographer stood on the shore.
Rgb Bank(double x, double y, Rgb behind) {
  const double edge =
      Height - 46 * std::exp(-std::pow(x / 150, 2)) - 6 * Fractal(x / 12, 3.3, 71, 3);
  const double inside = SmoothStep(edge - 0.7, edge + 0.7, y);
  const Rgb grass = Rgb{30, 36, 30} * (0.7 + 0.6 * Fractal(x / 2.5, y / 7, 73, 3));
  return Mix(behind, grass, inside);
}

Rgb Pixel(int px, int py) {
  const double x = px + 0.5, y = py + 0.5;
  Rgb colour = y < Shore ? Landscape(x, y) : Lake(x, y);
  colour = Bank(x, y, colour);
  // A faint film grain keeps the smooth areas from looking painted.
  const double grain = (Lattice(px, py, 97) - 0.5) * 6;
  return colour + Rgb{grain, grain, grain};
}

std::uint8_t Channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

std::vector<std::uint8_t> Render() {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(Width) * Height * 3);
  std::size_t i = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const Rgb c = Pixel(x, y);
      rgb[i++] = Channel(c.r);
      rgb[i++] = Channel(c.g);
      rgb[i++] = Channel(c.b);
    }
  }
  return rgb;
}

std::vector<std::uint8_t> Encode(std::vector<std::uint8_t>& rgb) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);  // a failure ends the maker, which fails the build
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = Width;
  info.image_height = Height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // baseline JFIF: sequential Huffman coding, a JFIF header
  jpeg_set_quality(&info, Quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * Width * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// The picture being checked: a failed check removes it, so the next build makes it again
// instead of taking it as up to date.
const std::filesystem::path* CheckedPicture = nullptr;

[[noreturn]] void RejectPicture(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  std::fprintf(stderr, "plinkar_asset_maker check-picture: %s: %s\n",
               CheckedPicture->string().c_str(), message);
  std::error_code ignored;
  std::filesystem::remove(*CheckedPicture, ignored);
  std::exit(1);
}

// A warning while decoding means damaged data; the board must never show a damaged picture.
void RejectOnWarning(j_common_ptr info, int level) {
  if (level < 0) RejectPicture(info);
}

}  // namespace

void MakePicture(const std::filesystem::path& jpeg) {
  std::vector<std::uint8_t> rgb = Render();
  WriteOutput(jpeg, Encode(rgb));
}

void CheckPicture(const std::filesystem::path& jpeg) {
  const std::string bytes = ReadFileBytes(jpeg);
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  CheckedPicture = &jpeg;
  info.err = jpeg_std_error(&error);
  error.error_exit = RejectPicture;
  error.emit_message = RejectOnWarning;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  const bool fits = info.image_width == Width && info.image_height == Height &&
                    !info.progressive_mode && info.saw_JFIF_marker && info.num_components == 3;
  jpeg_start_decompress(&info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(info.output_width) *
                                info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!fits) {
    std::filesystem::remove(jpeg);
    throw std::runtime_error(jpeg.string() + " is not a 448 x 320 baseline JFIF colour JPEG");
  }
}
