#include "platform/files/ShownPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/Descriptor.h"
#include "platform/files/SameFile.h"

namespace {

constexpr std::string_view DescriptorFolders = "/proc/self/fd/";

// The path's folder descriptor and the rest of the path after it, for a path through one.
struct TThroughDescriptor {
  int Folder;
  std::string_view Rest;  // from the slash after the descriptor's number on
};

std::optional<TThroughDescriptor> ThroughDescriptor(std::string_view path) {
  if (!path.starts_with(DescriptorFolders)) return std::nullopt;
  path.remove_prefix(DescriptorFolders.size());
  int fd = -1;
  const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), fd);
  if (error != std::errc() || end == path.data() || fd < 0) return std::nullopt;
  const std::string_view rest = path.substr(static_cast<std::size_t>(end - path.data()));
  if (!rest.empty() && !rest.starts_with('/')) return std::nullopt;
  return TThroughDescriptor{fd, rest};
}

// The name under which `parent` holds the folder `child`; empty when it holds none.
std::string NameIn(int parent, const struct stat& child) {
  const int listing = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return {};
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return {};
  }
  std::string name;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    struct stat info;
    if (::fstatat(parent, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(info, child)) {
      name = candidate;
      break;
    }
  }
  ::closedir(dir);
  return name;
}

// The folder's path found upwards, each folder's name looked up in the folder above it, as a
// path too long for the system to report is found. Empty when a folder on the way cannot be
// read.
std::string WalkedPath(int folder) {
  std::vector<std::string> names;
  for (TDescriptor here(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));;) {
    TDescriptor above(::openat(here.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat self, parent;
    if (above.Get() < 0 || ::fstat(here.Get(), &self) != 0 || ::fstat(above.Get(), &parent) != 0)
      return {};
    if (SameFile(self, parent)) break;  // the root
    names.push_back(NameIn(above.Get(), self));
    if (names.back().empty()) return {};
    here.Take(above);
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) path += "/" + *name;
  return path.empty() ? "/" : path;
}

// The folder's path as the system reports it; empty when it reports none, as for a path too
// long for it.
std::string ReportedPath(int folder) {
  const std::string link = std::string(DescriptorFolders) + std::to_string(folder);
  char path[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
  if (length <= 0 || length >= PATH_MAX || path[0] != '/') return {};
  return std::string(path, static_cast<std::size_t>(length));
}

// The paths folders were found by, beside the folders as they were then: a descriptor closed
// and opened again for another folder has no path kept.
struct TFoundPath {
  std::string Path;
  struct stat Folder;
};
std::mutex KeptMutex;
std::map<int, TFoundPath>& KeptPaths() {
  static std::map<int, TFoundPath> kept;
  return kept;
}

std::string KeptPath(int folder) {
  struct stat now;
  if (::fstat(folder, &now) != 0) return {};
  const std::lock_guard lock(KeptMutex);
  const auto kept = KeptPaths().find(folder);
  return kept != KeptPaths().end() && SameFile(kept->second.Folder, now) ? kept->second.Path
                                                                         : std::string();
}

}  // namespace

void KeepFoundPath(int folder, const std::string& path) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return;
  const std::lock_guard lock(KeptMutex);
  KeptPaths()[folder] = {path, info};
}

std::string ShownPath(const std::string& path) {
  const std::optional<TThroughDescriptor> through = ThroughDescriptor(path);
  if (!through) return path;
  std::string folder = ReportedPath(through->Folder);
  if (folder.empty()) folder = WalkedPath(through->Folder);
  if (folder.empty()) folder = KeptPath(through->Folder);
  if (folder.empty()) return path;
  if (folder == "/" && through->Rest.starts_with('/')) folder.clear();
  return folder + std::string(through->Rest);
}
