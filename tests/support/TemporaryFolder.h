#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/FileBytes.h"

// A fresh folder for one test's or benchmark's files, only its owner's, removed with everything
// in it at the end unless kept for looking at a failure.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "plinkar-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
      throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    FPath = pattern;
  }
  ~TemporaryFolder() {
    if (FKeep) return;
    // A test may have taken the folder's write permission away to see a write refused.
    std::error_code ignored;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  void Keep() { FKeep = true; }

  std::string File(const std::string& name) const { return FPath / name; }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(File(name), bytes);
  }
  std::string Read(const std::string& name) const { return ReadFileBytes(File(name)); }
  // Dates the file's last change `seconds` back, as if it had been left that long ago.
  void Age(const std::string& name, int seconds) const {
    const timespec when{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, File(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  // The names in the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FPath))
      names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path FPath;
  bool FKeep = false;
};
