// The real program on a real X server, played from the keyboard alone: Tab to START GAME,
// Space to deal, the arrow keys to a block, Space to play it, Return for the end message.
// No pointer event is ever sent; where the focus is, the focus rectangle on the screen says.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;

// How long a Tab may take to show where it went; only the last of a few presses must land.
constexpr auto TabTimeout = 2s;

class KeyboardGame : public ScreenTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

  bool StartGameShowsFocus() {
    return ::StartGameShowsFocus(Game().GrabSidePanel({0, 0, SidePanel.Width, SidePanel.Height}));
  }

  // Presses the arrow key and waits until the focus shows where the key must take it.
  void Arrow(const ArrowStep& step) {
    const std::optional<CellPosition> seen = Game().PressArrow(step, StepTimeout);
    ASSERT_TRUE(SamePlace(seen, step.To))
        << "the focus went to " << Where(seen) << " instead of " << Where(step.To);
    FFocus = step.To;
  }

  void WalkTo(const Cells& cells, CellPosition target) {
    for (const ArrowStep& step : ArrowsTo(cells, FFocus, target))
      ASSERT_NO_FATAL_FAILURE(Arrow(step));
    ASSERT_TRUE(SamePlace(FFocus, target)) << "no way along the board to " << Where(target);
  }

  CellPosition FFocus;
};

TEST_F(KeyboardGame, PlaysAWholeGameWithTheKeyboardAlone) {
  const std::optional<Grab> picture = Game().WaitForPicture(StartTimeout);
  ASSERT_TRUE(picture);
  ASSERT_EQ(FocusedCell(*picture), std::nullopt);
  ASSERT_EQ(BlockCount(ReadCells(*picture, *picture)), 0);

  // The focus starts in the side panel; a few Tabs bring it to START GAME.
  bool onStart = false;
  for (int tabs = 0; tabs < 6 && !onStart; ++tabs) {
    X().PressKey(XK_Tab);
    onStart = WaitUntil(TabTimeout, [&] { return StartGameShowsFocus(); });
  }
  ASSERT_TRUE(onStart) << "Tab never reached START GAME";
  X().PressKey(XK_space);
  Cells board;
  ASSERT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          board = Game().ReadBoard();
                          return BlockCount(board) == CellCount;
                        }))
      << "Space on START GAME dealt no full board:\n"
      << ToText(board);
  // One arrow key from START GAME reaches the board.
  ASSERT_NO_FATAL_FAILURE(Arrow({ArrowKey::Left, {0, 0}}));

  std::optional<Window> message;
  for (int moves = 0; !message; ++moves) {
    ASSERT_LT(moves, MaxMoves) << "the game does not end";
    const std::optional<CellPosition> move = FindMove(board);
    ASSERT_TRUE(move) << "no move left but no end message:\n" << ToText(board);
    ASSERT_NO_FATAL_FAILURE(WalkTo(board, *move));
    const Cells expected = AfterMove(board, *move);
    X().PressKey(XK_space);
    Cells seen;
    std::optional<CellPosition> focus;
    const bool moved = WaitUntil(StepTimeout, [&] {
      const Grab shot = Game().GrabBoard();
      seen = ReadCells(shot, *picture);
      focus = FocusedCell(shot);
      message = Game().FindMessage();
      return message || (seen == expected && focus);
    });
    ASSERT_TRUE(moved) << "move " << moves + 1 << " on " << Where(*move) << "\nexpected:\n"
                       << ToText(expected) << "seen:\n"
                       << ToText(seen) << "the focus is " << Where(focus);
    board = expected;
    if (!message) FFocus = *focus;  // the focus stayed on the board, on a block
    if (!message && !FindMove(board)) {
      ASSERT_TRUE(
          WaitUntil(StepTimeout, [&] { return (message = Game().FindMessage()).has_value(); }))
          << "no end message after the last move:\n"
          << ToText(board);
    }
  }

  // The message gets the keyboard; the pointer has not moved since the start.
  ASSERT_EQ(Game().CloseMessage(*message, StepTimeout), "") << "the end message";

  const int score = PointsPerBlock(5) * (CellCount - BlockCount(board));
  const std::string expected = TableAfterEntries({score});
  const std::filesystem::path table = ProgramFolder() / "plinkar.hs";
  std::string seen;
  WaitUntil(StepTimeout, [&] {
    seen = ReadFileBytes(table);
    return seen == expected;
  });
  EXPECT_EQ(seen, expected) << "score " << score;

  EXPECT_EQ(Close(), 0) << Program().Output();
}

}  // namespace
