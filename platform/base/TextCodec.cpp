/*
 * Turns bytes of mixed origin into valid UTF-8 in a single pass. DecodeText asks
 * Utf8SequenceLength at each position and copies a valid sequence whole; otherwise it converts
 * just one byte through Windows1252 and AppendUtf8, then tries again. The result can therefore be
 * longer than the input.
 */
#include "platform/base/TextCodec.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 for 0x80 … 0x9F; from 0xA0 on it agrees with Latin-1.
constexpr std::array<char32_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Windows1252(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return Windows1252High[byte - 0x80];
  return byte;
}

// Three bytes are the longest form needed, since every character Windows1252 returns lies below
// 0x10000; 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  std::uint8_t low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 could only start overlong forms, so they end at 0 like a stray continuation
  // byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the read of at(1); a sequence cut off by the end of the text gives 0.
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(at(i))) return 0;
  return length;
}

std::string DecodeText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    if (const std::size_t length = Utf8SequenceLength(bytes)) {
      text.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    } else {
      AppendUtf8(text, Windows1252(static_cast<std::uint8_t>(bytes.front())));
      // Dropping only one byte lets a valid sequence right after a bad byte still be recognised.
      bytes.remove_prefix(1);
    }
  }
  return text;
}
