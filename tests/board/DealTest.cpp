// Board preparation at activation and the deal of START GAME, on the real window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <set>

#include "platform/TColorButton.h"
#include "platform/TLabel.h"
#include "platform/TPanel.h"
#include "platform/TSpinEdit.h"
#include "platform/TVrNum.h"
#include "tests/support/GameWindow.h"

namespace {

std::set<TColor> ColoursOnBoard(TForm1& form) {
  std::set<TColor> colours;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) colours.insert(form.Cell(c, r).Color());
  return colours;
}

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
      EXPECT_EQ((cell.Left() - 10) / 32, c);
      EXPECT_EQ((cell.Top() - 12) / 32, r);
      EXPECT_EQ(cell.Width(), 32);
      EXPECT_EQ(cell.Height(), 32);
      EXPECT_EQ(cell.BevelSize(), 8);
      EXPECT_NE(std::find(BlockColours.begin(), BlockColours.end(), cell.Color()),
                BlockColours.end());
    }
  }
}

TEST(Activation, RunsOnceOnly) {
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  ASSERT_EQ(VisibleCells(game.form()), 140);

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
  EXPECT_EQ(VisibleCells(game.form()), 140);
}

class DealTest : public ::testing::TestWithParam<int> {};

TEST_P(DealTest, UsesTheFirstNColoursAndShowsAll) {
  const int n = GetParam();
  GameWindow game;
  game->SpinEdit1->SetValue(n);
  game->vScore->SetValue(1234);
  game->bteller->SetCaption("57 blocks left");
  game->BlocksLeft = 57;
  QTest::mouseClick(game->bStart, Qt::LeftButton);

  const std::set<TColor> expected(BlockColours.begin(), BlockColours.begin() + n);
  EXPECT_EQ(ColoursOnBoard(game.form()), expected);  // 140 cells: every colour shows up
  EXPECT_EQ(VisibleCells(game.form()), 140);
  EXPECT_EQ(game->bteller->Caption(), "140 blocks left");
  EXPECT_EQ(game->vScore->Value(), 0);
  EXPECT_EQ(game->BlocksLeft, 140);
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, DealTest, ::testing::Range(3, 10));

TEST(Deal, SecondPressDealsAFreshBoard) {
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  std::vector<std::string> first = game.board();
  game->Cell(0, 9).SetColor(EmptyColour);
  game->Cell(0, 9).SetVisible(false);
  game->BlocksLeft = 139;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  EXPECT_NE(game.board(), first);
  EXPECT_EQ(VisibleCells(game.form()), 140);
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
  EXPECT_EQ(ColoursOnBoard(game.form()), expected);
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
