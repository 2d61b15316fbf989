#pragma once

#include <QColor>
#include <cstdint>
#include <vector>

// How a fixture picture is encoded.
struct JpegKind {
  int width;
  int height;
  bool grey;
  bool progressive;
};

// A JPEG of one flat colour, encoded with libjpeg; a grey picture keeps the colour's grey level.
std::vector<std::uint8_t> FlatJpeg(const JpegKind& kind, QColor colour);

// The markers of a JPEG's header, read from its bytes.
struct JpegMarkers {
  bool jfif = false;        // an APP0 segment naming "JFIF"
  int frameMarker = 0;      // the first SOFn marker: 0xC0 for baseline, 0xC2 for progressive
  std::size_t frameAt = 0;  // the offset of that marker's 0xFF byte
  int width = 0;
  int height = 0;
  int components = 0;
};
JpegMarkers ReadMarkers(const std::vector<std::uint8_t>& jpeg);
