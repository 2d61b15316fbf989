// The real program on a real X server, played from the keyboard alone: Tab to START GAME,
// Space to deal, the arrow keys to a block, Space to play it, Return for the end message.
// No pointer event is ever sent; where the focus is, the focus rectangle on the screen says.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HighScoreTables.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;

// How long a Tab may take to show where it went; only the last of a few presses must land.
constexpr auto TabTimeout = 2s;
constexpr int PointsPerBlockWithDesignColours = 30;

constexpr Rgb24 Inverted(Rgb24 pixel) {
  return ~pixel & 0xFFFFFF;
}

// A focused colour button shows a dotted rectangle one pixel inside its bevel, in the
// inverse of its face; its first dot is at the rectangle's top left corner.
bool ShowsFocus(const Grab& grab, int left, int top, int bevel) {
  return grab.At(left + bevel + 1, top + bevel + 1) ==
         Inverted(grab.At(left + bevel + 3, top + bevel + 3));
}

std::optional<CellPosition> FocusedCell(const Grab& panel) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (ButtonAt(panel, c, r) >= 0 && ShowsFocus(panel, CellLeft(c), CellTop(r), CellBevel))
        return CellPosition{c, r};
  return std::nullopt;
}

bool SamePlace(const std::optional<CellPosition>& a, CellPosition b) {
  return a && a->Column == b.Column && a->Row == b.Row;
}

std::string Where(const std::optional<CellPosition>& p) {
  if (!p) return "nowhere on the board";
  return "(" + std::to_string(p->Column) + ", " + std::to_string(p->Row) + ")";
}

// The first block from `from` in steps of (dc, dr), as the arrow keys find it; `from` itself
// when the edge comes first.
CellPosition Along(const Cells& cells, CellPosition from, int dc, int dr) {
  for (int c = from.Column + dc, r = from.Row + dr;
       c >= 0 && c < ColumnCount && r >= 0 && r < RowCount; c += dc, r += dr)
    if (cells[c][r] >= 0) return {c, r};
  return from;
}

class KeyboardGame : public ScreenTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

  bool StartGameShowsFocus() { return ShowsFocus(Game().GrabSidePanel(StartButton), 0, 0, 4); }

  // Presses the arrow key and waits until the focus shows where the key must take it.
  void Arrow(unsigned long keysym, CellPosition expected) {
    X().PressKey(keysym);
    std::optional<CellPosition> seen;
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            seen = FocusedCell(Game().GrabBoard());
                            return SamePlace(seen, expected);
                          }))
        << "the focus went to " << Where(seen) << " instead of " << Where(expected);
    FFocus = expected;
  }

  // Down to the bottom row, along it, then up: blocks stand on the bottom row from column 0
  // on, and every column's blocks stand on each other.
  void WalkTo(const Cells& cells, CellPosition target) {
    for (CellPosition next; (next = Along(cells, FFocus, 0, 1)).Row != FFocus.Row;)
      ASSERT_NO_FATAL_FAILURE(Arrow(XK_Down, next));
    while (FFocus.Column != target.Column) {
      const int step = target.Column > FFocus.Column ? 1 : -1;
      const CellPosition next = Along(cells, FFocus, step, 0);
      ASSERT_NE(next.Column, FFocus.Column) << "no way along the row to " << Where(target);
      ASSERT_NO_FATAL_FAILURE(Arrow(step > 0 ? XK_Right : XK_Left, next));
    }
    while (FFocus.Row > target.Row)
      ASSERT_NO_FATAL_FAILURE(Arrow(XK_Up, Along(cells, FFocus, 0, -1)));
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
  ASSERT_NO_FATAL_FAILURE(Arrow(XK_Left, {0, 0}));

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

  const int score = PointsPerBlockWithDesignColours * (CellCount - BlockCount(board));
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
