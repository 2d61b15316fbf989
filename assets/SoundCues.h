#pragma once

#include <array>

// The four sound cues that sit beside the program: the files the asset maker writes, the build
// places and installs, and the game plays. The build reads the names from this file.
inline constexpr const char* MoveCue = "floop.wav";         // a click on a block of another colour
inline constexpr const char* DarkMoveCue = "sound005.wav";  // a click on a maroon or navy block
inline constexpr const char* WonCue = "yeehaaa.wav";        // the board is cleared
inline constexpr const char* LostCue = "gameover.wav";      // no move is left
inline constexpr std::array<const char*, 4> CueFiles = {MoveCue, DarkMoveCue, WonCue, LostCue};
