// Whole games on random boards in every colour count, each move checked against the plain
// reading of a move that the screen tests judge the real program by: the board, the counter
// and the score after every move.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/BoardLetters.h"
#include "tests/support/BoardModel.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"

namespace {

constexpr int GamesPerColourCount = 12;

Cells RandomBoard(int colours, std::mt19937& random) {
  std::uniform_int_distribution<int> colour(0, colours - 1);
  Cells cells;
  for (auto& column : cells)
    for (int& cell : column) cell = colour(random);
  return cells;
}

std::vector<std::string> Rows(const Cells& cells) {
  std::vector<std::string> rows;
  const std::string text = ToText(cells);
  for (std::size_t start = 0; start < text.size(); start += ColumnCount + 1)
    rows.push_back(text.substr(start, ColumnCount));
  return rows;
}

// Any block of a group of two or more, chosen at random, so the games end in every way.
std::optional<CellPosition> RandomMove(const Cells& cells, std::mt19937& random) {
  std::vector<CellPosition> moves;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (cells[c][r] >= 0 && BlockCount(cells) - BlockCount(Marked(cells, {c, r})) >= 2)
        moves.push_back({c, r});
  if (moves.empty()) return std::nullopt;
  return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
}

class RandomGames : public ::testing::TestWithParam<int> {};

TEST_P(RandomGames, EveryMoveLeavesWhatTheRulesMakeOfTheBoard) {
  const int colours = GetParam();
  std::mt19937 random(colours);
  FastClock clock;
  GameWindow game;
  DialogAnswerer answerer;
  game->SpinEdit1->SetValue(colours);
  // Only the rules are judged here: an unseen window paints nothing, which keeps the games quick.
  game->hide();
  for (int g = 0; g < GamesPerColourCount; ++g) {
    Cells board = RandomBoard(colours, random);
    game.SetBoard(Rows(board));
    game->vScore->SetValue(0);
    while (const std::optional<CellPosition> at = RandomMove(board, random)) {
      const Cells before = board;
      board = AfterMove(board, *at);
      game->b00Click(&game->Cell(at->Column, at->Row));
      const int left = BlockCount(board);
      ASSERT_EQ(game.Board(), Rows(board)) << "the move on " << Where(at) << " of\n"
                                           << ToText(before);
      ASSERT_EQ(game->BlocksLeft, left);
      ASSERT_EQ(game->bteller->Caption(), std::to_string(left) + " blocks left");
      ASSERT_EQ(game->vScore->Value(), PointsPerBlock(colours) * (CellCount - left));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, RandomGames,
                         ::testing::Range(MinColourCount, MaxColourCount + 1),
                         [](const auto& info) { return std::to_string(info.param) + "Colours"; });

}  // namespace
