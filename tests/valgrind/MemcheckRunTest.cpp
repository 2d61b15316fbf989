// The real program under valgrind's memcheck on a private X server: start, deal, one move and
// close, with any memory error or definite leak failing the run through valgrind's exit code.

#include <gtest/gtest.h>

#include <iostream>

#include "tests/harness/ScreenBoard.h"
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

  Cells board;
  ASSERT_TRUE(Game().Deal(board, StepTimeout)) << "START GAME dealt no full board:\n"
                                               << ToText(board);

  const std::optional<CellPosition> move = FindMove(board);
  ASSERT_TRUE(move) << "a dealt board without a move:\n" << ToText(board);
  const Cells expected = AfterMove(board, *move);
  Game().ClickCell(*move);
  Cells seen;
  EXPECT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          seen = Game().ReadBoard();
                          return seen == expected;
                        }))
      << "expected:\n"
      << ToText(expected) << "seen:\n"
      << ToText(seen);

  const int exitCode = Close(0, ExitTimeout);
  EXPECT_NE(exitCode, ValgrindErrorExit) << "memcheck found errors";
  EXPECT_EQ(exitCode, 0) << Program().Output();
}

}  // namespace
