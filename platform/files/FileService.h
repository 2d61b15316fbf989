#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/files/Descriptor.h"

// The game's file service. Its errors are EInOutError with the game's wording of the system's
// error (platform/base/Exceptions.h).

bool FileExists(const std::string& path);

inline constexpr std::size_t NoByteLimit = std::numeric_limits<std::size_t>::max();

// The bytes at the start of a regular file: at most `limit` of them, and no more once `enough`
// holds for what has been read, read as platform/files/FileReader.h reads every file. What is
// not a regular file (a FIFO, a device, a folder) is refused with an I/O error rather than read.
std::string ReadFileStart(const std::string& path, std::size_t limit,
                          const std::function<bool(std::string_view bytes)>& enough = {});

// Where the path leads through every symbolic link; the path itself when it is no link. What
// it names need not exist (a dangling link leads to the file it would create).
std::string LinkTarget(const std::string& path);

// Two copies of the game rewriting one file at once would lose one's entry: while this lives
// it holds the advisory lock of the folder that holds the file's link target. Another copy
// that holds it is waited for at most `timeout`; then the file counts as in use (EInOutError).
// A folder that cannot be locked at all (a file system without locks) is used unlocked.
class TFolderLock {
 public:
  static constexpr std::chrono::milliseconds DefaultTimeout{5000};
  explicit TFolderLock(const std::string& path, std::chrono::milliseconds timeout = DefaultTimeout);

 private:
  TDescriptor FFolder;  // closing the folder releases the lock
};

// The system calls through which a file's bytes reach the disk. Tests replace them to make a
// write fail part-way.
struct TFileWriteCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> Write;
  std::function<int(int fd)> Sync;
};
const TFileWriteCalls& SystemFileWriteCalls();

// Replaces the file's contents so that it is either the old file or the new one, never a mix:
// the bytes go into a temporary file beside it, reach the disk, and only then does that file
// take the old one's name. On any failure the temporary file is removed, the old file is left
// as it was, and the error is thrown. A replaced file keeps its permissions, and one that may not
// be written is refused as a write in place would be.
// A symbolic link stays: the file it leads to is the one replaced. A folder that refuses the
// temporary file while the file itself may be written gets the file written in place instead.
// After a replacement, temporary files that a killed write left over a minute ago are removed.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const TFileWriteCalls& calls = SystemFileWriteCalls());
