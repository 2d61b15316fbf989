#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs one input through the high-score reader and placement and checks what came out. The
// input is "<score>\n<player>\n<file bytes>"; without two line feeds it is all file bytes, for
// a score of 1000 by "Vostel". Returns what went wrong, empty when nothing did. A score field
// that does not convert is a proper outcome; any other exception escapes.
std::string FuzzOneInput(const std::uint8_t* data, std::size_t size);
