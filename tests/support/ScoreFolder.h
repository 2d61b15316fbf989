#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/FileBytes.h"

// A fresh folder for one test's files, removed with everything in it afterwards.
class ScoreFolder {
 public:
  ScoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plinkar-scores-XXXXXX");
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
    // Others may need to pass through while a test runs as an unprivileged user.
    ::chmod(FPath.c_str(), 0755);
  }
  ~ScoreFolder() {
    std::error_code ignored;
    ::chmod(FPath.c_str(), 0755);
    std::filesystem::remove_all(FPath, ignored);
  }
  ScoreFolder(const ScoreFolder&) = delete;
  ScoreFolder& operator=(const ScoreFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // The folder with its trailing separator, as AppDir holds it.
  std::string Dir() const { return FPath + "/"; }
  std::string File(const std::string& name) const { return FPath + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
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
  std::string FPath;
};

// Root may write anywhere, so a test of a refused write runs as the unprivileged user "nobody"
// while it lasts. Other users are refused by the permission bits anyway.
class UnprivilegedUser {
 public:
  UnprivilegedUser() {
    if (::geteuid() == 0) {
      if (::seteuid(65534) != 0) throw std::runtime_error("cannot become nobody");
      FSwitched = true;
    }
  }
  ~UnprivilegedUser() {
    if (FSwitched && ::seteuid(0) != 0) std::abort();
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

 private:
  bool FSwitched = false;
};

// Nine lines ended by CR LF, as the game writes its file.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
