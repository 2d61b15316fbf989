#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A sound cue is a few seconds of sound. A larger file is not read at all: 4 MiB hold some 23 s
// of CD-quality stereo, about 47 s of the game's own 22 kHz 16-bit mono.
constexpr std::size_t MaxCueFileBytes = std::size_t{4} << 20;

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
