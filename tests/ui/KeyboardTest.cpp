// Playing from the keyboard on the real window: the arrow keys over the board, the focus
// through a move, and the Tab order.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TSpinEdit.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"

namespace {

struct Place {
  int column, row;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << "(" << p.column << ", " << p.row << ")";
}

// The focused cell, or (-1, -1) when the focus is not on the board.
Place FocusedCell(GameWindow& game) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (QApplication::focusWidget() == &game->Cell(c, r)) return {c, r};
  return {-1, -1};
}

void Focus(GameWindow& game, Place p) {
  ASSERT_TRUE(game.Activate());
  game->Cell(p.column, p.row).SetFocus();
  ASSERT_EQ(FocusedCell(game), p);
}

// Real key presses go to whatever holds the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  ASSERT_TRUE(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Gaps inside rows and columns, a row that starts late, short and empty columns.
const std::vector<std::string> Gaps = {
    "..............",  //
    "..g...........",  //
    "..o........p..",  //
    "m.n..p........",  //
    "mgo..t........",  //
    "gon.rp....y...",  //
    "ogmp.nt...f...",  //
    "mgonpt.rym.f..",  //
    "gonptrymfg.mgo",  //
    "onptrymfgonpty",  //
};

struct ArrowCase {
  const char* name;
  Place from;
  Qt::Key key;
  Place to;
};

class ArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowKeys, MoveTheFocusToTheNearestBlock) {
  const ArrowCase& c = GetParam();
  GameWindow game;
  game.SetBoard(Gaps);
  Focus(game, c.from);
  Press(c.key);
  EXPECT_EQ(FocusedCell(game), c.to);
  EXPECT_EQ(game.Board(), Gaps) << "a key that moves the focus must not play";
}

INSTANTIATE_TEST_SUITE_P(
    Board, ArrowKeys,
    ::testing::Values(ArrowCase{"RightToTheNeighbour", {0, 7}, Qt::Key_Right, {1, 7}},
                      ArrowCase{"RightSkipsAGap", {5, 7}, Qt::Key_Right, {7, 7}},
                      ArrowCase{"RightSkipsSeveralGaps", {6, 6}, Qt::Key_Right, {10, 6}},
                      ArrowCase{
                          "RightAtTheLastBlockOfTheRowStays", {11, 7}, Qt::Key_Right, {11, 7}},
                      ArrowCase{"RightAtTheBoardsEdgeStays", {13, 9}, Qt::Key_Right, {13, 9}},
                      ArrowCase{"LeftSkipsAGap", {7, 7}, Qt::Key_Left, {5, 7}},
                      ArrowCase{"LeftAtTheBoardsEdgeStays", {0, 9}, Qt::Key_Left, {0, 9}},
                      ArrowCase{"LeftWithOnlyGapsToTheLeftStays", {2, 1}, Qt::Key_Left, {2, 1}},
                      ArrowCase{"UpToTheNeighbour", {2, 9}, Qt::Key_Up, {2, 8}},
                      ArrowCase{"UpSkipsAGap", {4, 7}, Qt::Key_Up, {4, 5}},
                      ArrowCase{"UpAtTheTopBlockOfTheColumnStays", {4, 5}, Qt::Key_Up, {4, 5}},
                      ArrowCase{"UpAtTheTopRowStays", {2, 1}, Qt::Key_Up, {2, 1}},
                      ArrowCase{"DownSkipsAGap", {4, 5}, Qt::Key_Down, {4, 7}},
                      ArrowCase{"DownSkipsSeveralGaps", {11, 2}, Qt::Key_Down, {11, 7}},
                      ArrowCase{"DownAtTheBottomRowStays", {0, 9}, Qt::Key_Down, {0, 9}},
                      ArrowCase{"HomeGoesToTheRowsFirstBlock", {9, 7}, Qt::Key_Home, {0, 7}},
                      ArrowCase{"HomeInARowThatStartsLate", {11, 2}, Qt::Key_Home, {2, 2}},
                      ArrowCase{"HomeOnTheRowsFirstBlockStays", {2, 1}, Qt::Key_Home, {2, 1}},
                      ArrowCase{"EndGoesToTheRowsLastBlock", {2, 2}, Qt::Key_End, {11, 2}},
                      ArrowCase{"EndOnAFullRow", {0, 8}, Qt::Key_End, {13, 8}},
                      ArrowCase{"EndOnTheRowsLastBlockStays", {13, 9}, Qt::Key_End, {13, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows 7 to 9 of red and yellow, no two neighbours equal, with the given cells changed.
std::vector<std::string> LowBoard(const std::vector<std::pair<Place, char>>& changes) {
  std::vector<std::string> rows = Checkerboard();
  for (int r = 0; r < 7; ++r) rows[r] = EmptyRow;
  for (const auto& [p, letter] : changes) rows[p.row][p.column] = letter;
  return rows;
}

struct FocusCase {
  const char* name;
  std::vector<std::string> board;
  Place focused;
  Qt::Key key;  // pressed on the focused cell
  Place after;
};

class FocusThroughAMove : public ::testing::TestWithParam<FocusCase> {};

// The pair of purple blocks in the corner keeps a move on the board, so no game ends here.
TEST_P(FocusThroughAMove, StaysOnTheBoard) {
  const FocusCase& c = GetParam();
  GameWindow game;
  game.SetBoard(c.board);
  Focus(game, c.focused);
  FastClock clock;
  DialogAnswerer answerer;
  Press(c.key);
  EXPECT_NE(game.Board(), c.board) << "the key played no move";
  EXPECT_EQ(FocusedCell(game), c.after);
  EXPECT_TRUE(game->Cell(c.after.column, c.after.row).Visible());
  EXPECT_TRUE(answerer.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Board, FocusThroughAMove,
    ::testing::Values(
        // (5, 7) falls into the place of the removed pair.
        FocusCase{"ABlockFallsIntoItsPlace",
                  LowBoard({{{5, 8}, 'g'}, {{5, 9}, 'g'}, {{0, 9}, 'p'}, {{0, 8}, 'p'}}),
                  {5, 9},
                  Qt::Key_Space,
                  {5, 9}},
        // Column 13 keeps only its bottom block; the place goes empty, (12, 7) is nearest.
        FocusCase{"ThePlaceGoesEmpty",
                  LowBoard({{{13, 7}, 'g'}, {{13, 8}, 'g'}, {{0, 9}, 'p'}, {{0, 8}, 'p'}}),
                  {13, 7},
                  Qt::Key_Return,
                  {12, 7}},
        // Column 5 empties and column 6 moves into it.
        FocusCase{"AColumnClosesUpIntoItsPlace",
                  [] {
                    std::vector<std::string> rows =
                        LowBoard({{{5, 8}, 'g'}, {{5, 9}, 'g'}, {{0, 9}, 'p'}, {{0, 8}, 'p'}});
                    rows[7][5] = '.';
                    return rows;
                  }(),
                  {5, 8},
                  Qt::Key_Space,
                  {5, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// A click takes no focus, but it may remove the focused block: (12, 8) and (13, 9) are both
// next to the emptied place, and the first from the top left wins.
TEST(FocusThroughAMove, AMouseMoveKeepsTheFocusOnTheBoard) {
  GameWindow game;
  const std::vector<std::string> board =
      LowBoard({{{13, 7}, 'g'}, {{13, 8}, 'g'}, {{0, 9}, 'p'}, {{0, 8}, 'p'}});
  game.SetBoard(board);
  Focus(game, {13, 8});
  FastClock clock;
  game.Click(13, 7);
  EXPECT_EQ(FocusedCell(game), (Place{12, 8}));
}

TEST(FocusThroughAMove, AWonGameHandsTheFocusToStartGame) {
  GameWindow game;
  std::vector<std::string> rows(RowCount, EmptyRow);
  rows[9] = "gg............";
  game.SetBoard(rows);
  Focus(game, {1, 9});
  FastClock clock;
  QWidget* focusWhileShown = nullptr;
  DialogAnswerer answerer([&](const AnsweredDialog&) {
    focusWhileShown = game->focusWidget();  // the window's own focus, given back after it
  });
  Press(Qt::Key_Space);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "CONGRATULATIONS");
  EXPECT_EQ(focusWhileShown, game->bStart);
}

// From START GAME, pressed with the keyboard, one arrow key reaches the board.
TEST(StartGame, AnArrowKeyReachesTheBoardAfterTheDeal) {
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
    GameWindow game;
    ASSERT_TRUE(game.Activate());
    game->bStart->SetFocus();
    Press(Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), game->bStart);
    Press(key);
    EXPECT_EQ(FocusedCell(game), (Place{0, 0})) << "key " << key;
  }
}

TEST(StartGame, AnArrowKeyBeforeTheFirstDealStaysOnIt) {
  GameWindow game;
  ASSERT_TRUE(game.Activate());
  game->bStart->SetFocus();
  Press(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), game->bStart);
}

// The chain: the side panel in its design order, then the cells column by column (as the
// design creates them), skipping empty ones, and round to the list again.
std::vector<QWidget*> TabChain(GameWindow& game, const std::vector<std::string>& board) {
  std::vector<QWidget*> chain = {game->Memo1, game->Edit1, game->bStart, game->SpinEdit1->Editor(),
                                 game->xSound};
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (board[r][c] != '.') chain.push_back(&game->Cell(c, r));
  return chain;
}

TEST(TabOrder, RunsThroughTheSidePanelAndTheBlocks) {
  GameWindow game;
  game.SetBoard(Gaps);
  ASSERT_TRUE(game.Activate());
  const std::vector<QWidget*> chain = TabChain(game, Gaps);
  game->Memo1->setFocus();
  for (std::size_t i = 1; i <= chain.size(); ++i) {
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), chain[i % chain.size()]) << "Tab number " << i;
  }
  for (std::size_t i = chain.size(); i-- > 0;) {
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), chain[i]) << "Shift+Tab back to place " << i;
  }
}

}  // namespace
