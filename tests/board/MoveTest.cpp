// Moves played with real clicks on boards drawn as text: the group is marked, the blocks
// above fall, empty columns close up, and the counter and score follow.

#include <gtest/gtest.h>

#include "platform/controls/TLabel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"

namespace {

struct MoveCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::pair<int, int>> clicks;
  std::vector<std::string> after;
  int blocksLeft;
  int score;  // with the spinner at 5: 30 points per removed block
  const char* message;
};

const std::string& E = EmptyRow;

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, ClickGivesBoardCounterAndScore) {
  const MoveCase& m = GetParam();
  FastClock clock;
  GameWindow game;
  game.SetBoard(m.before);
  DialogAnswerer answerer;
  for (auto [c, r] : m.clicks) game.Click(c, r);

  EXPECT_EQ(game.Board(), m.after);
  EXPECT_EQ(game->BlocksLeft, m.blocksLeft);
  EXPECT_EQ(game->bteller->Caption(), std::to_string(m.blocksLeft) + " blocks left");
  EXPECT_EQ(game->vScore->Value(), m.score);
  std::vector<std::string> messages;
  for (const auto& d : answerer.Seen()) messages.push_back(d.text.toStdString());
  if (*m.message)
    EXPECT_EQ(messages, std::vector<std::string>{m.message});
  else
    EXPECT_TRUE(messages.empty());
}

const char* const GameOver = "Game Over! No more moves left";

// A full board of red and yellow with one green pair, so the game goes on. No red or yellow
// block has a neighbour of its colour, but the bottom cell of each column has the colour of
// the top cell of the next: a neighbour test that ran past the bottom or the top edge would
// join them.
std::vector<std::string> CheckerboardWithAPair() {
  std::vector<std::string> rows = Checkerboard();
  rows[4][6] = rows[4][7] = 'g';
  return rows;
}

// The boards read as drawn.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boards, MoveTest,
    ::testing::Values(
        MoveCase{"VerticalPairAtTheBottomOfAColumn",
                 {E, E, E, E,
                  ".t............",
                  ".y............",
                  "rry...........",
                  "yyr...........",
                  "rgy...........",
                  "ygrt.........."},
                 {{1, 9}},
                 {E, E, E, E, E, E,
                  "rty...........",
                  "yyr...........",
                  "rry...........",
                  "yyrt.........."},
                 13, 30 * 127, ""},
        MoveCase{"GroupOverSeveralColumnsFallsPerColumn",
                 {E, E, E, E, E, E,
                  ".y............",
                  "rr............",
                  "ygr...........",
                  "gggy.........."},
                 {{2, 9}},
                 {E, E, E, E, E, E, E, E,
                  "ry............",
                  "yrry.........."},
                 6, 30 * 134, ""},
        MoveCase{"UShapedGroupIsMarkedThroughItsBottom",
                 {E, E, E, E, E, E,
                  "r.t...........",
                  "nyn...........",
                  "nrn...........",
                  "nnny.........."},
                 {{0, 7}},
                 {E, E, E, E, E, E, E, E,
                  ".y............",
                  "rrty.........."},
                 5, 30 * 135, ""},
        MoveCase{"DiagonalNeighboursAreNoGroup",
                 {E, E, E, E, E, E, E, E,
                  "rgt...........",
                  "gyt..........."},
                 {{0, 9}},
                 {E, E, E, E, E, E, E, E,
                  "rgt...........",
                  "gyt..........."},
                 6, 30 * 134, ""},
        MoveCase{"GroupInColumn13AndRow9",
                 {E, E, E, E, E, E, E,
                  ".............t",
                  "r............f",
                  "ryryryryryryff"},
                 {{13, 8}},
                 {E, E, E, E, E, E, E, E,
                  "r.............",
                  "ryryryryryryt."},
                 14, 30 * 126, ""},
        MoveCase{"MarkedCellsSeparatedByAnUnmarkedBlock",
                 {E, E, E, E, E, E,
                  "yt............",
                  "gg............",
                  "rg.n..........",
                  "ggyn.........."},
                 {{1, 8}},
                 {E, E, E, E, E, E, E, E,
                  "y..n..........",
                  "rtyn.........."},
                 6, 30 * 134, ""},
        MoveCase{"OneEmptiedColumnCloses",
                 {E, E, E, E, E, E, E, E,
                  "rgyt..........",
                  "ygrt.........."},
                 {{1, 9}},
                 {E, E, E, E, E, E, E, E,
                  "ryt...........",
                  "yrt..........."},
                 6, 30 * 134, ""},
        MoveCase{"TwoEmptiedColumnsClose",
                 {E, E, E, E, E, E, E, E,
                  "rg.yt.........",
                  "yggrt........."},
                 {{2, 9}},
                 {E, E, E, E, E, E, E, E,
                  "ryt...........",
                  "yrt..........."},
                 6, 30 * 134, ""},
        MoveCase{"ThreeEmptiedColumnsClose",
                 {E, E, E, E, E, E, E, E,
                  "..g..t........",
                  "rgggyt........"},
                 {{1, 9}},
                 {E, E, E, E, E, E, E, E,
                  "..t...........",
                  "ryt..........."},
                 4, 30 * 136, ""},
        // Every column right of the first empty one moves, not only the empty one: a shift
        // that moved the gap one column per pass would leave it at column 12.
        MoveCase{"EmptiedFirstColumnMovesAllThirteenLeft",
                 {E, E, E, E, E, E, E, E,
                  "gryryryryryryr",
                  "gyryryryryrytt"},
                 {{0, 9}},
                 {E, E, E, E, E, E, E, E,
                  "ryryryryryryr.",
                  "yryryryryrytt."},
                 26, 30 * 114, ""},
        // Twelve passes of the column shift leave column 0 empty; with no pair left the game
        // ends with the gap still showing.
        MoveCase{"TwelvePassesLeaveTheFirstColumnEmpty",
                 {E, E, E, E, E, E, E, E,
                  ".............r",
                  "gggggggggggggy"},
                 {{0, 9}},
                 {E, E, E, E, E, E, E, E,
                  ".r............",
                  ".y............"},
                 2, 30 * 138, GameOver},
        // The next move's column shift closes the gap, even a move that removes nothing.
        MoveCase{"NextMoveClosesTheGap",
                 {E, E, E, E, E, E, E,
                  ".............y",
                  ".............r",
                  "gggggggggggggr"},
                 {{0, 9}, {1, 7}},
                 {E, E, E, E, E, E, E,
                  "y.............",
                  "r.............",
                  "r............."},
                 3, 30 * 137, ""},
        MoveCase{"BoardOfOneColourIsClearedAtOnce",
                 std::vector<std::string>(10, "gggggggggggggg"),
                 {{5, 5}},
                 std::vector<std::string>(10, E),
                 0, 30 * 140, "CONGRATULATIONS"},
        // Lone blocks at the bottom of column 3, the top of column 4, the right and the left
        // edge.
        MoveCase{"NeighbourTestStopsAtTheEdges",
                 CheckerboardWithAPair(),
                 {{3, 9}, {4, 0}, {13, 5}, {0, 5}},
                 CheckerboardWithAPair(),
                 140, 0, ""},
        MoveCase{"LoneBlockChangesNothing",
                 {E, E, E, E, E, E, E, E, E,
                  "rgyy.........."},
                 {{0, 9}},
                 {E, E, E, E, E, E, E, E, E,
                  "rgyy.........."},
                 4, 30 * 136, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The score is recomputed from all removed blocks with the colour count of the moment.
TEST(Score, FollowsTheSpinnerAtEachCollapse) {
  FastClock clock;
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  rows[9].replace(0, 12, std::string(12, 'g'));  // 12 green along the bottom
  rows[0].replace(0, 8, std::string(8, 't'));    // 8 teal along the top
  game.SetBoard(rows);
  DialogAnswerer answerer;

  game->SpinEdit1->SetValue(3);
  game.Click(0, 9);
  EXPECT_EQ(game->vScore->Value(), 120);
  EXPECT_EQ(game->bteller->Caption(), "128 blocks left");

  game->SpinEdit1->SetValue(9);
  game.Click(0, 1);  // the teal row fell by one
  EXPECT_EQ(game->vScore->Value(), 1400);
  EXPECT_EQ(game->bteller->Caption(), "120 blocks left");
  EXPECT_TRUE(answerer.Seen().empty());
}

}  // namespace
