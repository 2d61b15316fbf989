#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

// The folder of a game's data: its table and what a rewrite of it leaves. Others may pass
// through, since a test of a refused write runs as an unprivileged user.
class ScoreFolder : public TemporaryFolder {
 public:
  ScoreFolder() { ::chmod(Path().c_str(), 0755); }

  // The folder with its trailing separator, as AppDir holds it.
  std::string Dir() const { return Path().string() + "/"; }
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
