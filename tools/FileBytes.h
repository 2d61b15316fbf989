#pragma once

// The whole of a file as its bytes, for the programs that run beside the game: the build's
// asset maker, the tests and the benchmarks. A file that cannot be read is an error, never an
// empty file: a caller to whom a missing file is a state of its own looks for it first. The
// game itself reads only through platform/files, which never opens a FIFO or a device.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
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
