#pragma once

#include <sys/stat.h>

// Whether two looks at files saw one and the same file, whatever names led to it.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
