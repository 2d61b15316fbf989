#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/FileReader.h"

// A sound cue is a few seconds of sound; a larger file is not read at all. 1 MiB holds some 6 s
// of CD-quality stereo or 12 s of 16-bit mono at 44.1 kHz; the game's own cues take 6 to 61 KB.
constexpr std::size_t MaxCueFileBytes = std::size_t{1} << 20;

// A cue that cannot be read stays silent, whatever the reason; the reasons are the file
// reader's.
using CueFileStatus = TReadOutcome;

struct TCueFile {
  CueFileStatus Status = CueFileStatus::CannotOpen;
  std::vector<std::uint8_t> Bytes;
};

// Reads the file a cue names, following links: only a regular file of at most MaxCueFileBytes.
TCueFile ReadCueFile(const std::string& path);
