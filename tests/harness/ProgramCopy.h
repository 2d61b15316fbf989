#pragma once

// A player's copy of the program: the file and its sounds placed in a folder of the test's own.

#include <filesystem>
#include <string>

// Whether a program file goes without sound files beside it, as a bare Qt window does.
enum class Sounds { Beside, Absent };

// Copies the program file, named `fileName` when that is given, and its sound files into
// `folder`, so the high-score file the game makes beside itself belongs to this run. Returns
// the copy.
std::filesystem::path CopyProgram(const std::filesystem::path& programFile,
                                  const std::filesystem::path& folder,
                                  const std::string& fileName = {}, Sounds sounds = Sounds::Beside);
