#pragma once

// Skips a test that needs root when it runs as another user, from its fixture's SetUp or its
// body: `why` says what it does that needs root.

#include <gtest/gtest.h>
#include <unistd.h>

#define SKIP_UNLESS_ROOT(why) \
  if (::geteuid() == 0) {     \
  } else                      \
    GTEST_SKIP() << why << ", so needs root"
