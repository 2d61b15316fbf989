#pragma once

// Bounds for every wait of a test that drives the real program on a private X server: wide
// enough for the slower sanitizer build, short enough that a hang fails instead of blocking.

#include <chrono>

#include "board/BoardGeometry.h"

namespace screen_waits {

using namespace std::chrono_literals;

constexpr auto StartTimeout = 15s;
constexpr auto StepTimeout = 10s;
constexpr auto ExitTimeout = 20s;
// Every move removes two blocks at least.
constexpr int MaxMoves = CellCount / 2;

}  // namespace screen_waits
