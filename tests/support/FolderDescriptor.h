#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

// A folder held open as the game holds its own (platform/files/ProgramFile.h): while this
// lives, the folder is reached through its descriptor, whatever becomes of its path.
class FolderDescriptor {
 public:
  explicit FolderDescriptor(const std::string& folder)
      : FFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (FFd < 0) throw std::runtime_error("cannot open the folder " + folder);
  }
  ~FolderDescriptor() { ::close(FFd); }
  FolderDescriptor(const FolderDescriptor&) = delete;
  FolderDescriptor& operator=(const FolderDescriptor&) = delete;

  // "/proc/self/fd/N/": the folder with its trailing separator, as AppDir holds it.
  std::string Dir() const { return "/proc/self/fd/" + std::to_string(FFd) + "/"; }

 private:
  int FFd;
};
