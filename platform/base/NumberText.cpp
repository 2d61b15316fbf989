/*
 * Narrows string views without copying any text; ParseInteger rejects surrounding blanks, so Trim
 * has to come first.
 */
#include "platform/base/NumberText.h"

#include <algorithm>
#include <climits>

namespace {

bool IsBlank(char c) {
  // Unsigned, so bytes from 0x80 up do not compare as negative and count as blank.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping at 2147483648 after each digit prevents overflow at any length, yet keeps
    // -2147483648 exact.
    magnitude = std::min(magnitude * 10 + (c - '0'), -static_cast<long long>(INT_MIN));
  }
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
