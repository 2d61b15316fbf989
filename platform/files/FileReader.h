#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The one way the game reads a file it finds beside itself: the high-score table and the sound
// cues. The path is looked at before it is opened, so no FIFO or device is ever opened; it is
// opened without blocking and looked at again, since it may have been replaced in between; only
// a regular file is read, and never more than a bound.

enum class TReadOutcome {
  Read,            // the bytes are the file's start, as far as the bound allows
  CannotOpen,      // missing, unreadable, or a dangling link
  NotRegularFile,  // a FIFO, a device, a socket or a folder: reading it could block for ever
  TooLarge,        // over the bound, where only a whole file will do
  ReadError,
};

struct TReadBound {
  std::size_t Bytes;                                        // read at most this many
  bool WholeFileOnly = false;                               // a larger file is not read at all
  std::function<bool(std::string_view bytes)> Enough = {};  // reading stops once this holds
};

struct TFileStart {
  TReadOutcome Outcome = TReadOutcome::CannotOpen;
  // The system's error number for every outcome but Read: EISDIR for a folder, EINVAL for the
  // other kinds that are no regular file, EFBIG for a file over the bound.
  int Error = 0;
  std::string Bytes;
};

TFileStart ReadRegularFile(const std::string& path, const TReadBound& bound);

// What the game will not treat as a file of its own, by its mode: EISDIR for a folder, EINVAL
// for a FIFO, a device or a socket; 0 for a regular file.
int KindError(mode_t mode);
