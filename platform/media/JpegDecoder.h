#pragma once

#include <QImage>
#include <cstdint>
#include <span>

// Decodes a JPEG with libjpeg at its natural size. Throws Exception on a corrupt picture.
QImage DecodeJpeg(std::span<const std::uint8_t> jpeg);

// Starts decoding the picture on another thread; the next DecodeJpeg of the same bytes takes
// that image, or its error, instead of decoding again. For a picture that start-up needs, so
// it is decoded while the toolkit starts. The bytes must stay in place until then.
void DecodeJpegAhead(std::span<const std::uint8_t> jpeg);
