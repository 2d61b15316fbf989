#include "platform/files/ProgramFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/files/SameFile.h"

namespace {

// The path the program was started by, as it was handed to the system: absolute, or relative
// to the folder it started in, which the game never leaves.
std::string StartPath() {
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  return started ? started : "";
}

// Where a path leads: the folder that holds what it names, open, and the name in that folder.
struct TPlace {
  int Folder = -1;
  std::string Name;
};

int OpenFolder(int at, const std::string& name) {
  return ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Moves `place` into the folder named by `path` up to its last component, which becomes its
// name. One component at a time, as the system walks a path, so no length stands in the way.
bool Descend(TPlace& place, std::string_view path) {
  if (path.starts_with('/')) {
    ::close(place.Folder);
    place.Folder = OpenFolder(AT_FDCWD, "/");
  }
  for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos;
       path.remove_prefix(slash + 1)) {
    if (slash == 0 || place.Folder < 0) continue;
    const int next = OpenFolder(place.Folder, std::string(path.substr(0, slash)));
    ::close(place.Folder);
    place.Folder = next;
  }
  place.Name = path;
  return place.Folder >= 0 && !place.Name.empty();
}

// Follows `path` from the current folder through every link, however long the path they make
// together, as the system does when it starts a program by it.
std::optional<TPlace> Follow(const std::string& path) {
  TPlace place{OpenFolder(AT_FDCWD, "."), {}};
  std::string next = path;
  constexpr int MaxLinks = 40;  // the system's own limit on the links of one path
  for (int links = 0; links <= MaxLinks; ++links) {
    if (!Descend(place, next)) break;
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(place.Folder, place.Name.c_str(), target, sizeof target);
    if (length < 0) return place;  // no link: the file itself, or nothing at all
    next.assign(target, static_cast<std::size_t>(length));
  }
  if (place.Folder >= 0) ::close(place.Folder);
  return std::nullopt;
}

// The running program file, as an open file rather than by its name: a program run under a tool
// such as valgrind gets its own file from the open, where a look at the link would find the
// tool's.
bool RunningFile(struct stat& running) {
  const int file = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool known = ::fstat(file, &running) == 0;
  ::close(file);
  return known;
}

// The running program file reached by `path`, named through a descriptor of its folder that
// stays open for the game's whole run; empty when the path leads to another file or none.
std::string ThroughFolderDescriptor(const std::string& path) {
  struct stat running {
  }, found{};
  if (path.empty() || !RunningFile(running)) return {};
  const std::optional<TPlace> place = Follow(path);
  if (!place) return {};
  if (::fstatat(place->Folder, place->Name.c_str(), &found, 0) != 0 || !SameFile(found, running)) {
    ::close(place->Folder);
    return {};
  }
  return "/proc/self/fd/" + std::to_string(place->Folder) + "/" + place->Name;
}

// The system's own name of the program file, when it fits the size it can report.
std::string ReportedPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  return length > 0 && length < PATH_MAX ? std::string(path, static_cast<std::size_t>(length))
                                         : std::string();
}

}  // namespace

std::string ProgramFile() {
  static const std::string file = [] {
    const std::string started = ThroughFolderDescriptor(StartPath());
    return started.empty() ? ThroughFolderDescriptor(ReportedPath()) : started;
  }();
  return file;
}

std::string ProgramStartName() {
  const std::optional<TPlace> place = Follow(StartPath());
  if (!place) return {};
  ::close(place->Folder);
  return place->Name;
}
