#pragma once

// The high-score folder's lock, held as another copy of the game holds it while it enters a
// score, until released or gone out of scope.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class OtherCopyLock {
 public:
  explicit OtherCopyLock(const std::string& folder)
      : FFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(FFd, LOCK_EX), 0) << "cannot lock " << folder;
  }
  ~OtherCopyLock() { Release(); }
  OtherCopyLock(const OtherCopyLock&) = delete;
  OtherCopyLock& operator=(const OtherCopyLock&) = delete;

  void Release() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

 private:
  int FFd;
};
