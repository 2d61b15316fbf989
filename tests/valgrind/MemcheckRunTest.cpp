// The real program under valgrind's memcheck on a private X server: start, deal, one move and
// close, with any memory error or definite leak failing the run through valgrind's exit code.

#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/XSession.h"
#include "tests/support/FileBytes.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int ValgrindErrorExit = 42;

// The program runs some thirty times slower under memcheck, more on a busy machine.
constexpr auto StartTimeout = 180s;
constexpr auto StepTimeout = 120s;
constexpr auto ExitTimeout = 300s;

class UnderMemcheck : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path game = FTemp.Path() / "game";
    fs::create_directory(game);
    FProgram = game / "Plinkar";
    fs::copy_file(PLINKAR_PROGRAM, FProgram);
    for (const char* sound : SoundFiles)
      fs::copy_file(fs::path(PLINKAR_PROGRAM).parent_path() / sound, game / sound);
  }

  void TearDown() override {
    if (!HasFailure()) return;
    FTemp.Keep();
    std::cerr << "Left for inspection: " << FTemp.Path() << "\nvalgrind's report:\n"
              << ReadFileBytes(Report()) << '\n';
  }

  fs::path Report() const { return FTemp.Path() / "memcheck.log"; }

  // Libraries that fork to start a helper (libdbus) leave a copy of the program that never
  // runs the game: memcheck stays silent about it. Qt's regular expressions are compiled to
  // machine code that memcheck cannot follow and reports as reading unset memory; with that
  // compiler off they run through the library's interpreter, which memcheck checks in full.
  ChildOptions Memcheck(const std::string& display) const {
    return {{PLINKAR_VALGRIND, "--tool=memcheck",
             "--error-exitcode=" + std::to_string(ValgrindErrorExit),
             std::string("--suppressions=") + PLINKAR_VALGRIND_SUPPRESSIONS, "--leak-check=full",
             "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite", "--num-callers=40",
             "--child-silent-after-fork=yes", "--log-file=" + Report().string(), FProgram.string()},
            "/",
            FTemp.Path() / "output.log",
            {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"},
            {"QT_QPA_PLATFORM"}};
  }

  TemporaryFolder FTemp;
  fs::path FProgram;
};

TEST_F(UnderMemcheck, StartsDealsPlaysAMoveAndClosesWithoutErrors) {
  XSession x;
  ChildProcess game(Memcheck(x.DisplayName()));
  std::optional<Window> window;
  WaitUntil(StartTimeout, [&] {
    window = x.FindTopLevel(" Plinkar");
    return window || !game.Running();
  });
  ASSERT_TRUE(window) << "no game window"
                      << (game.Running()
                              ? ""
                              : "; ended with exit code " + std::to_string(game.WaitForExit(0ms)) +
                                    " (127: valgrind could not be started)")
                      << "; its output:\n"
                      << game.Output();
  const WindowGeometry at = x.GeometryOf(*window);
  const auto grabBoard = [&] {
    return x.GrabArea(*window, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width,
                      BoardPanel.Height);
  };

  // The photograph behind the hidden cells, for telling empty cells apart after the move.
  std::optional<Grab> picture;
  ASSERT_TRUE(WaitUntil(StartTimeout, [&] {
    picture = grabBoard();
    return DistinctCentres(*picture) >= PictureColoursAtLeast;
  })) << "the board never showed its photograph";

  x.Click(at.X + SidePanel.Left + StartButton.Left + StartButton.Width / 2,
          at.Y + SidePanel.Top + StartButton.Top + StartButton.Height / 2);
  Cells board;
  ASSERT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          board = ReadCells(grabBoard(), *picture);
                          return BlockCount(board) == CellCount;
                        }))
      << "START GAME dealt no full board:\n"
      << ToText(board);

  const std::optional<CellPosition> move = FindMove(board);
  ASSERT_TRUE(move) << "a dealt board without a move:\n" << ToText(board);
  const Cells expected = AfterMove(board, *move);
  x.Click(at.X + BoardPanel.Left + CellLeft(move->Column) + CellSize / 2,
          at.Y + BoardPanel.Top + CellTop(move->Row) + CellSize / 2);
  Cells seen;
  EXPECT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          seen = ReadCells(grabBoard(), *picture);
                          return seen == expected;
                        }))
      << "expected:\n"
      << ToText(expected) << "seen:\n"
      << ToText(seen);

  x.SendDeleteWindow(*window);
  const int exitCode = game.WaitForExit(ExitTimeout);
  EXPECT_NE(exitCode, ValgrindErrorExit) << "memcheck found errors";
  EXPECT_EQ(exitCode, 0) << game.Output();
}

}  // namespace
