#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The steps of the build that make the game's pictures and sounds from code alone, so every
// build makes the same bytes and no media file is kept in the source tree.

// The board's background photograph: a 448 × 320 baseline JFIF JPEG.
void MakePicture(const std::filesystem::path& jpeg);
// Decodes the photograph with libjpeg and fails unless it is the baseline picture the board needs.
void CheckPicture(const std::filesystem::path& jpeg);
// The program icon drawn at each size as a PNG of at most 256 colours, "<size>.png" in the
// folder, and as the scalable "scalable.svg".
void MakeIcons(const std::filesystem::path& folder, const std::vector<int>& sizes);
// The pixels of the given icons, one after another, for the window's own icon: the program
// shows them without decoding a PNG, which would load every image format plugin at start-up.
// Each is its size, its count of colours and the colours (32-bit ARGB words in this machine's
// byte order), then one colour index byte per pixel, row by row, padded to a whole word.
void MakeIconPixels(const std::filesystem::path& pixels,
                    const std::vector<std::filesystem::path>& pngs);
// The four sound cues, written into the given folder.
void MakeSounds(const std::filesystem::path& folder);
// A C++ source that defines, for each (symbol, file) pair, the array `symbol` with the file's
// bytes and `symbolSize` with their count.
void MakeEmbeddedSource(const std::filesystem::path& cpp,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& files);

// Writes the file whole or not at all; the steps read theirs with ReadFileBytes of
// tools/FileBytes.h.
void WriteOutput(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
