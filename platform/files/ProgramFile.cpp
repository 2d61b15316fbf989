#include "platform/files/ProgramFile.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/base/Exceptions.h"
#include "platform/files/FileService.h"

namespace {

namespace fs = std::filesystem;

// The path the program was started by, as it was handed to the system: absolute, or relative
// to the folder it started in, which the game never leaves. With every link resolved.
fs::path StartPath() {
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started || !*started) return {};
  try {
    return LinkTarget(started);
  } catch (const EInOutError&) {
    return {};
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The system cannot report a path longer than PATH_MAX, but it could start the program from one
// (by a relative path from a deep folder). The start path still leads there; a descriptor of its
// folder keeps it at hand for the game's whole run.
std::string ThroughFolderDescriptor() {
  const fs::path started = StartPath();
  struct stat running {
  }, found{};
  if (started.empty() || ::stat("/proc/self/exe", &running) != 0) return {};
  const fs::path folder = started.has_parent_path() ? started.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  const std::string name = started.filename().string();
  if (::fstatat(fd, name.c_str(), &found, 0) != 0 || !SameFile(found, running)) {
    ::close(fd);
    return {};
  }
  return "/proc/self/fd/" + std::to_string(fd) + "/" + name;
}

}  // namespace

std::string ProgramFile() {
  static const std::string file = [] {
    std::error_code error;
    const fs::path real = fs::canonical("/proc/self/exe", error);
    if (!error) return real.string();
    return ThroughFolderDescriptor();
  }();
  return file;
}

std::string ProgramStartName() {
  return StartPath().filename().string();
}
