#pragma once

#include <QImage>
#include <cstdint>
#include <span>

// Decodes a JPEG with libjpeg at its natural size. Throws Exception on a corrupt picture.
QImage DecodeJpeg(std::span<const std::uint8_t> jpeg);
