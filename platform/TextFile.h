#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The game's file service. Its errors are EInOutError with the game's wording of the system's
// error (platform/Exceptions.h).

bool FileExists(const std::string& path);

// The whole file's bytes.
std::string ReadFileBytes(const std::string& path);
// The same without throwing: 0 and the bytes, or the system's error number.
int TryReadFileBytes(const std::string& path, std::string& bytes);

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
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const TFileWriteCalls& calls = SystemFileWriteCalls());
