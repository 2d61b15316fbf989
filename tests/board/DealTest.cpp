// Board preparation at activation and the deal of START GAME, on the real window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <set>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/GameWindow.h"

namespace {

std::set<TColor> ColoursOnBoard(TForm1& form) {
  std::set<TColor> colours;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) colours.insert(form.Cell(c, r).Color());
  return colours;
}

// Every cell's colour, in the board's letters, whether it shows or not.
std::vector<std::string> CellColours(TForm1& form) {
  std::vector<std::string> rows(RowCount, std::string(ColumnCount, ' '));
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColumnCount; ++c) rows[r][c] = LetterOf(form.Cell(c, r).Color());
  return rows;
}

// The board the generator's next 140 numbers below `colours` make, one per cell, row by row
// from the top and each row from the left.
std::vector<std::string> NextBoard(int colours) {
  std::vector<std::string> rows(RowCount, std::string(ColumnCount, ' '));
  for (std::string& row : rows)
    for (char& cell : row) cell = LetterOf(BlockColours[Random(colours)]);
  return rows;
}

// The boards the next `count` deals with `colours` must give. The generator is seeded again
// from the clock before and after the draws, so with a stopped clock the game deals them next.
std::vector<std::vector<std::string>> ComingDeals(int colours, int count) {
  Randomize();
  std::vector<std::vector<std::string>> boards;
  for (int i = 0; i < count; ++i) boards.push_back(NextBoard(colours));
  Randomize();
  return boards;
}

// Every reading of the clock gives the same number while it lives.
class StoppedClock {
 public:
  explicit StoppedClock(std::uint32_t reading) {
    SetClockSource([reading] { return reading; });
  }
  ~StoppedClock() { SetClockSource({}); }
};

int VisibleCells(TForm1& form) {
  int visible = 0;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) visible += form.Cell(c, r).Visible();
  return visible;
}

TEST(Activation, PreparesEveryCellOnTheBoardPanel) {
  GameWindow game;
  EXPECT_EQ(game->BlocksLeft, 140);
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      SCOPED_TRACE(CellName(c, r));
      const TColorButton& cell = game->Cell(c, r);
      EXPECT_EQ(cell.Name(), CellName(c, r));
      EXPECT_EQ(cell.Parent(), game->Panel1);
      EXPECT_FALSE(cell.Visible());
      EXPECT_FALSE(cell.isVisible());
      EXPECT_EQ(cell.Left(), 10 + 32 * c);
      EXPECT_EQ(cell.Top(), 12 + 32 * r);
      // The move reads the cell back from its place.
      EXPECT_EQ(ColumnAt(cell.Left()), c);
      EXPECT_EQ(RowAt(cell.Top()), r);
      EXPECT_EQ(cell.Width(), 32);
      EXPECT_EQ(cell.Height(), 32);
      EXPECT_EQ(cell.BevelSize(), 8);
      EXPECT_NE(std::find(BlockColours.begin(), BlockColours.end(), cell.Color()),
                BlockColours.end());
    }
  }
}

// Hidden cells get any of the nine colours, whatever the spinner says.
TEST(Activation, ColoursTheHiddenCellsFromTheSeededGenerator) {
  StoppedClock clock(1234);
  GameWindow game;
  ASSERT_EQ(game->ColourCount(), 5);
  Randomize();  // the seed the activation took from the same reading
  EXPECT_EQ(CellColours(game.Form()), NextBoard(9));
}

// The same clock reading deals the same boards, another reading other boards: the seed is
// the clock's, taken at activation.
TEST(Activation, SeedsTheGeneratorFromTheClock) {
  auto dealtAt = [](std::uint32_t reading) {
    StoppedClock clock(reading);
    GameWindow game;
    QTest::mouseClick(game->bStart, Qt::LeftButton);
    return game.Board();
  };
  const std::vector<std::string> first = dealtAt(1000);
  EXPECT_EQ(dealtAt(1000), first);
  EXPECT_NE(dealtAt(2000), first);
  EXPECT_NE(dealtAt(1001), first);
}

TEST(Activation, RunsOnceOnly) {
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  ASSERT_EQ(VisibleCells(game.Form()), 140);

  // Hiding and showing, another window taking the focus, minimising and restoring: a second
  // activation would hide the dealt board again.
  game->hide();
  game->Show();
  QWidget other;
  other.show();
  other.activateWindow();
  QTest::qWait(20);
  game->showMinimized();
  QTest::qWait(20);
  game->showNormal();
  game->activateWindow();
  QTest::qWait(20);
  EXPECT_EQ(VisibleCells(game.Form()), 140);
}

class DealTest : public ::testing::TestWithParam<int> {};

TEST_P(DealTest, UsesTheFirstNColoursAndShowsAll) {
  const int n = GetParam();
  StoppedClock clock(5000);
  GameWindow game;
  game->SpinEdit1->SetValue(n);
  game->vScore->SetValue(1234);
  game->bteller->SetCaption("57 blocks left");
  game->BlocksLeft = 57;
  const std::vector<std::string> dealt = ComingDeals(n, 1)[0];
  QTest::mouseClick(game->bStart, Qt::LeftButton);

  EXPECT_EQ(game.Board(), dealt);
  const std::set<TColor> expected(BlockColours.begin(), BlockColours.begin() + n);
  EXPECT_EQ(ColoursOnBoard(game.Form()), expected);  // 140 cells: every colour shows up
  EXPECT_EQ(VisibleCells(game.Form()), 140);
  EXPECT_EQ(game->bteller->Caption(), "140 blocks left");
  EXPECT_EQ(game->vScore->Value(), 0);
  EXPECT_EQ(game->BlocksLeft, 140);
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, DealTest, ::testing::Range(3, 10));

// The whole second board is the generator's next, not the first one touched up.
TEST(Deal, SecondPressDealsAFreshBoard) {
  StoppedClock clock(5000);
  GameWindow game;
  const auto deals = ComingDeals(5, 2);
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  std::vector<std::string> first = game.Board();
  EXPECT_EQ(first, deals[0]);
  game->Cell(0, 9).SetColor(EmptyColour);
  game->Cell(0, 9).SetVisible(false);
  game->BlocksLeft = 139;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  EXPECT_NE(game.Board(), first);
  EXPECT_EQ(game.Board(), deals[1]);
  EXPECT_EQ(VisibleCells(game.Form()), 140);
  EXPECT_EQ(game->BlocksLeft, 140);
}

struct TypedCount {
  const char* typed;
  int colours;
};

class TypedColourCount : public ::testing::TestWithParam<TypedCount> {};

// A click on START GAME does not take the focus, so the typed text is read as it stands.
TEST_P(TypedColourCount, IsReadWithinThreeToNine) {
  GameWindow game;
  QLineEdit* editor = game->SpinEdit1->Editor();
  editor->setFocus();
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClicks(editor, GetParam().typed);
  QTest::mouseClick(game->bStart, Qt::LeftButton);

  EXPECT_EQ(game->ColourCount(), GetParam().colours);
  const std::set<TColor> expected(BlockColours.begin(), BlockColours.begin() + GetParam().colours);
  EXPECT_EQ(ColoursOnBoard(game.Form()), expected);
}

INSTANTIATE_TEST_SUITE_P(Spinner, TypedColourCount,
                         ::testing::Values(TypedCount{"12", 9}, TypedCount{"2", 3},
                                           TypedCount{"abc", 3}, TypedCount{"", 3},
                                           TypedCount{"7", 7}, TypedCount{"-4", 3}),
                         [](const auto& info) { return "Typed" + std::to_string(info.index); });

TEST(Spinner, ArrowsAndKeysStepWithinRange) {
  GameWindow game;
  TSpinEdit& spin = *game->SpinEdit1;
  for (int i = 0; i < 6; ++i) QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
  EXPECT_EQ(game->ColourCount(), 9);
  EXPECT_EQ(spin.Text(), "9");
  spin.Editor()->setFocus();
  for (int i = 0; i < 8; ++i) QTest::keyClick(spin.Editor(), Qt::Key_Down);
  EXPECT_EQ(spin.Text(), "3");
  QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
  EXPECT_EQ(game->ColourCount(), 4);
}

}  // namespace
