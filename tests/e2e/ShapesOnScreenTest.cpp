// Shapes on the blocks in the real program on a real X server: switched on from the command
// line, or from the board's menu, which a right click, the Menu key and Shift+F10 open. A right
// click never plays a move.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"

namespace {

using namespace screen_waits;

// Whether the face of the cell holds anything but its colour, the ring of focus dots left out.
bool ShowsSymbol(const Grab& panel, int column, int row) {
  const int left = CellLeft(column), top = CellTop(row);
  const Rgb24 face = panel.At(left + CellSize / 2, top + CellBevel);
  for (int y = top + CellBevel + 2; y < top + CellSize - CellBevel - 2; ++y)
    for (int x = left + CellBevel + 2; x < left + CellSize - CellBevel - 2; ++x)
      if (panel.At(x, y) != face) return true;
  return false;
}

int CellsWithSymbols(const Grab& panel) {
  int count = 0;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) count += ShowsSymbol(panel, c, r);
  return count;
}

class ShapesOnScreen : public ScreenTest {
 protected:
  // The game's popup menu: a window of its own beside the main window, with no title.
  bool MenuShows() { return X().FindTopLevel("", Game().MainWindow().XWindow).has_value(); }

  // The focus on the top left block of a full board, by the keyboard alone: Tab to START
  // GAME, Space to deal, an arrow key onto the board.
  void DealFromTheKeyboard() {
    ASSERT_TRUE(Game().WaitForPicture());
    Game().PlayWith(PlayBy::Keys);
    ASSERT_EQ(Game().Deal(), "");
  }

  void RightClickCell(CellPosition at) {
    const WindowGeometry window = Game().Geometry();
    X().Click(window.X + BoardPanel.Left + CellLeft(at.Column) + CellSize / 2,
              window.Y + BoardPanel.Top + CellTop(at.Row) + CellSize / 2, Button3);
  }
};

TEST_F(ShapesOnScreen, FromTheCommandLineEveryBlockShowsItsSymbolFromTheFirstDeal) {
  ASSERT_NO_FATAL_FAILURE(Start({.Arguments = {"--shapes"}}));
  ASSERT_TRUE(Game().WaitForPicture());
  ASSERT_EQ(Game().Deal(), "");
  EXPECT_TRUE(
      WaitUntil(StepTimeout, [&] { return CellsWithSymbols(Game().GrabBoard()) == CellCount; }))
      << CellsWithSymbols(Game().GrabBoard()) << " blocks of " << CellCount << " show a symbol";
}

// The toolkit takes its own options, with their values, and the game reads its own among them.
TEST_F(ShapesOnScreen, TheToolkitsOwnOptionsStillWork) {
  ASSERT_NO_FATAL_FAILURE(
      Start({.Arguments = {"-style", "fusion", "--shapes", "-platform", "xcb", "-reverse"}}));
  ASSERT_TRUE(Game().WaitForPicture());
  ASSERT_EQ(Game().Deal(), "");
  EXPECT_TRUE(
      WaitUntil(StepTimeout, [&] { return CellsWithSymbols(Game().GrabBoard()) == CellCount; }));
}

enum class MenuWay { RightClick, MenuKey, ShiftF10 };

const char* NameOf(MenuWay way) {
  switch (way) {
    case MenuWay::RightClick:
      return "RightClick";
    case MenuWay::MenuKey:
      return "MenuKey";
    case MenuWay::ShiftF10:
      return "ShiftF10";
  }
  return "";
}
void PrintTo(MenuWay way, std::ostream* out) {
  *out << NameOf(way);
}

class BoardMenu : public ShapesOnScreen, public ::testing::WithParamInterface<MenuWay> {
 protected:
  void OpenMenu() {
    switch (GetParam()) {
      case MenuWay::RightClick:
        // A cell of its own each time, so the toolkit never takes two for a double click.
        RightClickCell({5 + FOpened, 5});
        break;
      case MenuWay::MenuKey:
        X().PressKey(XK_Menu);
        break;
      case MenuWay::ShiftF10:
        X().PressKey(XK_F10, XK_Shift_L);
        break;
    }
    ++FOpened;
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return MenuShows(); })) << "no menu opened";
  }

  // Its one item, chosen with the keyboard.
  void ChooseItem() {
    X().PressKey(XK_Down);
    X().PressKey(XK_Return);
  }

  int FOpened = 0;
};

TEST_P(BoardMenu, OpensAndItsItemSwitchesTheShapesBothWays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(DealFromTheKeyboard());
  const Grab without = Game().GrabBoard();
  ASSERT_EQ(CellsWithSymbols(without), 0);

  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  ChooseItem();
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
    return !MenuShows() && CellsWithSymbols(Game().GrabBoard()) == CellCount;
  })) << "the shapes did not come on";

  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  ChooseItem();
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return !MenuShows() && Game().GrabBoard() == without; }))
      << "the board does not look as it did before the shapes";
}

INSTANTIATE_TEST_SUITE_P(Ways, BoardMenu,
                         ::testing::Values(MenuWay::RightClick, MenuWay::MenuKey,
                                           MenuWay::ShiftF10),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// A move shows its marked group at once, so once the menu is open and closed again any move
// the right click made would show.
TEST_F(ShapesOnScreen, ARightClickOnABlockRemovesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Game().WaitForPicture());
  ASSERT_EQ(Game().Deal(), "");
  const Cells& board = Game().Board();
  const std::optional<CellPosition> move = FindMove(board);
  ASSERT_TRUE(move);
  const Grab before = Game().GrabBoard();
  RightClickCell(*move);
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return MenuShows(); })) << "no menu opened";
  X().PressKey(XK_Escape);
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !MenuShows(); }));
  // Where the menu was, the board shows again once it is painted over: a removal never would.
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return Game().GrabBoard() == before; }))
      << "the board is not as before the right click";
  EXPECT_EQ(ToText(Game().ReadBoard()), ToText(board));
}

}  // namespace
