#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps.
std::uint32_t timeGetTime();

// Replaces the clock behind timeGetTime; an empty function restores the system clock.
void SetClockSource(std::function<std::uint32_t()> source);
