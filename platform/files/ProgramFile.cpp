#include "platform/files/ProgramFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/files/SameFile.h"
#include "platform/files/ShownPath.h"

namespace {

// The path the program was started by, as it was handed to the system: absolute, or relative
// to the folder it started in, which the game never leaves.
std::string StartPath() {
  const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  return started ? started : "";
}

// Where a path leads: the folder that holds what it names, open, and the name in that folder;
// and the folder's path as it was found, which a message names the folder by when its path
// cannot be found otherwise.
struct TPlace {
  int Folder = -1;
  std::string Name;
  std::string FoundBy;
};

// The path `name` leads to from the folder `path`, as a person reads it: "." stays where it is,
// ".." goes up.
void Step(std::string& path, std::string_view name) {
  if (name == "." || (name == ".." && path == "/")) return;
  const std::size_t last = path.rfind('/');
  if (name == ".." && last != std::string::npos && path.substr(last + 1) != "..") {
    path.erase(last == 0 ? 1 : last);
    return;
  }
  if (!path.ends_with('/')) path += '/';
  path += name;
}

int OpenFolder(int at, const std::string& name) {
  return ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Moves `place` into the folder named by `path` up to its last component, which becomes its
// name. One component at a time, as the system walks a path, so no length stands in the way.
bool Descend(TPlace& place, std::string_view path) {
  if (path.starts_with('/')) {
    ::close(place.Folder);
    place.Folder = OpenFolder(AT_FDCWD, "/");
    place.FoundBy = "/";
  }
  for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos;
       path.remove_prefix(slash + 1)) {
    if (slash == 0 || place.Folder < 0) continue;
    const int next = OpenFolder(place.Folder, std::string(path.substr(0, slash)));
    ::close(place.Folder);
    place.Folder = next;
    Step(place.FoundBy, path.substr(0, slash));
  }
  place.Name = path;
  return place.Folder >= 0 && !place.Name.empty();
}

// Whether the path names the folder `folder`, reached one step at a time however long it is.
bool Names(const std::string& path, int folder) {
  TPlace place{OpenFolder(AT_FDCWD, "/"), {}, {}};
  Descend(place, path + "/.");
  struct stat named {
  }, held{};
  const bool same = place.Folder >= 0 && ::fstat(place.Folder, &named) == 0 &&
                    ::fstat(folder, &held) == 0 && SameFile(named, held);
  if (place.Folder >= 0) ::close(place.Folder);
  return same;
}

// The path of the folder the game started in: as the system reports it, or else as the shell
// that started the game named it (PWD), if it names that folder; "." when neither does.
std::string WorkingFolderPath() {
  if (char* reported = ::getcwd(nullptr, 0)) {
    std::string path = reported;
    std::free(reported);
    return path;
  }
  const char* shells = std::getenv("PWD");
  const int here = OpenFolder(AT_FDCWD, ".");
  const bool named = shells && shells[0] == '/' && here >= 0 && Names(shells, here);
  if (here >= 0) ::close(here);
  return named ? shells : ".";
}

// Follows `path` from the current folder through every link, however long the path they make
// together, as the system does when it starts a program by it.
std::optional<TPlace> Follow(const std::string& path) {
  TPlace place{OpenFolder(AT_FDCWD, "."), {}, WorkingFolderPath()};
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
  KeepFoundPath(place->Folder, place->FoundBy);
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
