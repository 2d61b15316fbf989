#include "platform/files/PlayersFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/Exceptions.h"

namespace {

bool IsAbsolute(const char* path) {
  return path && path[0] == '/';
}

// HOME, or where it names no folder, the home folder the user database gives.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
  const passwd* user = ::getpwuid(::geteuid());
  return user && IsAbsolute(user->pw_dir) ? user->pw_dir : std::string();
}

// The system's own answer for the player, so a read-only file system says no to root as well.
bool MayWrite(const std::string& path, int how) {
  return ::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

}  // namespace

std::string PlayersDataFolder(std::string_view game) {
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) {
    data = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    data = home + "/.local/share";
  }
  while (!data.empty() && data.back() == '/') data.pop_back();
  return data + "/" + std::string(game) + "/";
}

std::string FolderForPlayersFile(const std::string& programFolder, std::string_view name,
                                 std::string_view game) {
  if (MayWrite(programFolder, W_OK | X_OK)) return programFolder;
  // A folder that takes no new files may still hold a file the player may write in place.
  if (MayWrite(programFolder + std::string(name), W_OK)) return programFolder;
  const std::string own = PlayersDataFolder(game);
  return own.empty() ? programFolder : own;
}

void MakeFolder(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw EInOutError::FromErrno(errno);
    if (end == std::string::npos || end + 1 == folder.size()) return;
  }
}
