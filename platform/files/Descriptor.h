#pragma once

#include <unistd.h>

// An open file's descriptor, closed when the scope ends unless it was closed on purpose.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }
  // Closes this one's file and holds `other`'s instead, which `other` gives up.
  void Take(TDescriptor& other) {
    if (FFd >= 0) ::close(FFd);
    FFd = other.FFd;
    other.FFd = -1;
  }
  // The close of a written file is part of the write: its error (a delayed write failing)
  // counts.
  int Close() {
    const int result = ::close(FFd);
    FFd = -1;
    return result;
  }

 private:
  int FFd;
};
