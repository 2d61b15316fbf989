#pragma once

// How the tests spell a board, whether they lay one out or read one off the screen: ten rows
// of fourteen letters.

#include <string_view>

#include "board/BoardGeometry.h"

// One letter a block colour, in the order of BlockColours: m maroon, g green, o olive, n navy,
// p purple, t teal, r red, y yellow, f fuchsia.
inline constexpr std::string_view ColourLetters = "mgonptryf";
static_assert(ColourLetters.size() == BlockColours.size());
inline constexpr char EmptyLetter = '.';
