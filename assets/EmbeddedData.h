#pragma once

#include <cstddef>
#include <cstdint>

// The picture files that the build turned into arrays (see maker/Embed.cpp).
extern const std::uint8_t BackgroundJpeg[];
extern const std::size_t BackgroundJpegSize;
extern const std::uint8_t IconPng[];
extern const std::size_t IconPngSize;
// The same icon unpacked: 32 × 32 ARGB words, row by row.
extern const std::uint8_t IconPixels[];
extern const std::size_t IconPixelsSize;
