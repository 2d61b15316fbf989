#pragma once

// The whole of a file as its bytes, read or written, for the programs that run beside the game:
// the build's asset maker, the tests and the benchmarks. A file that cannot be read or written is
// an error, never an empty file or a silent loss: a caller to whom a missing file is a state of
// its own looks for it first. The game itself reads and writes only through platform/files,
// which never opens a FIFO or a device.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot read " + file.string());
    }
  }
  ::close(fd);
  return bytes;
}

// Whether a write replaces what the file held or adds to its end.
enum class FileWrite { Replace, Append };

// Writes all of `bytes`, making the file with mode 0644 (less the umask) when there is none.
inline void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes,
                           FileWrite how = FileWrite::Replace) {
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (how == FileWrite::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(file.c_str(), flags, 0644);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot write " + file.string());
    }
  }
  if (::close(fd) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
}
