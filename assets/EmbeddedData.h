#pragma once

#include <cstddef>
#include <cstdint>

// The picture files that the build turned into arrays (see maker/Embed.cpp).
extern const std::uint8_t BackgroundJpeg[];
extern const std::size_t BackgroundJpegSize;
// The window icon's pictures unpacked, as the asset maker's icon-pixels step writes them:
// for each size its width, its count of colours, the colours as ARGB words, then one colour
// index per pixel, padded to a whole word.
extern const std::uint8_t IconPixels[];
extern const std::size_t IconPixelsSize;
