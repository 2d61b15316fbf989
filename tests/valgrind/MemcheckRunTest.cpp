// The real program under valgrind's memcheck on a private X server: start, deal, one move and
// close, with any memory error or definite leak failing the run through valgrind's exit code.

#include <gtest/gtest.h>

#include <iostream>

#include "tests/harness/ScreenTest.h"
#include "tools/FileBytes.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int ValgrindErrorExit = 42;

// The program runs some thirty times slower under memcheck, more on a busy machine.
constexpr auto StartTimeout = 180s;
constexpr auto StepTimeout = 120s;
constexpr auto ExitTimeout = 300s;

class UnderMemcheck : public ScreenTest {
 protected:
  void TearDown() override {
    ScreenTest::TearDown();
    if (HasFailure()) std::cerr << "valgrind's report:\n" << ReadFileBytes(Report()) << '\n';
  }

  fs::path Report() const { return Folder() / "memcheck.log"; }

  // Libraries that fork to start a helper (libdbus) leave a copy of the program that never
  // runs the game: memcheck stays silent about it. Qt's regular expressions are compiled to
  // machine code that memcheck cannot follow and reports as reading unset memory; with that
  // compiler off they run through the library's interpreter, which memcheck checks in full.
  ScreenLaunch UnderValgrind() const {
    return {.Wrapper = {PLINKAR_VALGRIND, "--tool=memcheck",
                        "--error-exitcode=" + std::to_string(ValgrindErrorExit),
                        std::string("--suppressions=") + PLINKAR_VALGRIND_SUPPRESSIONS,
                        "--leak-check=full", "--show-leak-kinds=definite",
                        "--errors-for-leak-kinds=definite", "--num-callers=40",
                        "--child-silent-after-fork=yes", "--log-file=" + Report().string()},
            .Set = {"SDL_AUDIODRIVER=dummy"},
            .StartTimeout = StartTimeout};
  }
};

TEST_F(UnderMemcheck, StartsDealsPlaysAMoveAndClosesWithoutErrors) {
  ASSERT_NO_FATAL_FAILURE(Start(UnderValgrind()));

  // The photograph behind the hidden cells, for telling empty cells apart after the move.
  ASSERT_TRUE(Game().WaitForPicture()) << "the board never showed its photograph";

  ASSERT_EQ(Game().Deal(), "");
  EXPECT_EQ(Game().PlayMove(), "");

  const int exitCode = Close(0, ExitTimeout);
  EXPECT_NE(exitCode, ValgrindErrorExit) << "memcheck found errors";
  EXPECT_EQ(exitCode, 0) << Program().Output();
}

}  // namespace
