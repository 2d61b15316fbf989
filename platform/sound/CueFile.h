#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A sound cue is a few seconds of sound; a larger file is not read at all. 1 MiB holds some 6 s
// of CD-quality stereo or 12 s of 16-bit mono at 44.1 kHz; the game's own cues take 6 to 61 KB.
constexpr std::size_t MaxCueFileBytes = std::size_t{1} << 20;

enum class CueFileStatus {
  Read,            // the bytes are the whole file
  CannotOpen,      // missing, unreadable, or a dangling link
  NotRegularFile,  // a FIFO, a device, a socket or a directory: reading it could block for ever
  TooLarge,        // over MaxCueFileBytes
  ReadError,
};

struct CueFile {
  CueFileStatus Status = CueFileStatus::CannotOpen;
  std::vector<std::uint8_t> Bytes;
};

// Reads the file a cue names, following links. Never blocks on what the path names and never
// reads more than MaxCueFileBytes: only a regular file of at most that size is read.
CueFile ReadCueFile(const std::string& path);
