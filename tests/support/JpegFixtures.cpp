/*
 * Makes small JPEGs with libjpeg and reads the header of a JPEG straight from its bytes.
 * ReadMarkers doesn't use the library, so it gives an independent view of what an encoder wrote.
 */
#include "tests/support/JpegFixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

std::vector<std::uint8_t> FlatJpeg(const JpegKind& kind, QColor colour) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer itself and may replace it as it grows; the final pointer and size
  // are valid after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kind.width;
  info.image_height = kind.height;
  info.input_components = kind.grey ? 1 : 3;
  info.in_color_space = kind.grey ? JCS_GRAYSCALE : JCS_RGB;
  // Derives its settings from in_color_space, so that is set before; quality and progression
  // change those settings and so come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (kind.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  for (int x = 0; x < kind.width; ++x) {
    if (kind.grey) {
      row.push_back(static_cast<JSAMPLE>(qGray(colour.rgb())));
    } else {
      row.insert(row.end(),
                 {static_cast<JSAMPLE>(colour.red()), static_cast<JSAMPLE>(colour.green()),
                  static_cast<JSAMPLE>(colour.blue())});
    }
  }
  // jpeg_write_scanlines advances next_scanline; the same row serves for the whole height.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  // jpeg_destroy_compress doesn't release the output buffer, which came from malloc.
  std::free(buffer);
  return bytes;
}

JpegMarkers ReadMarkers(const std::vector<std::uint8_t>& jpeg) {
  JpegMarkers markers;
  // Without the start marker FF D8 the result keeps its defaults, with frameMarker 0.
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return markers;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const int marker = jpeg[at + 1];
    // Big-endian, counting its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by the next at 2 + 2 + 16 = 20.
    const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
    const std::uint8_t* segment = &jpeg[at + 4];
    if (at + 2 + length > jpeg.size()) break;
    // Five bytes are compared, including the zero that ends the name; with the length field that
    // makes at least 7.
    if (marker == 0xE0 && length >= 7 && std::equal(segment, segment + 5, "JFIF"))
      markers.jfif = true;
    // C4, C8 and CC lie in the SOF range but don't start a frame: C4 and CC define coding tables,
    // and C8 is reserved.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      markers.frameMarker = marker;
      markers.frameAt = at;
      // segment[0] is the sample precision; height comes before width.
      markers.height = (segment[1] << 8) | segment[2];
      markers.width = (segment[3] << 8) | segment[4];
      markers.components = segment[5];
      break;
    }
    at += 2 + length;
  }
  return markers;
}
