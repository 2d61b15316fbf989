// The end of a game: the move test, and the endings played on the real window.

#include <gtest/gtest.h>

#include "platform/controls/TEdit.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"
#include "tests/support/PlayedSounds.h"
#include "tools/FileBytes.h"

namespace {

const std::string& E = EmptyRow;
const char* const GameOver = "Game Over! No more moves left";

std::vector<std::string> With(std::vector<std::string> rows,
                              std::initializer_list<std::tuple<int, int, char>> cells) {
  for (auto [c, r, letter] : cells) rows[r][c] = letter;
  return rows;
}

struct MoveLeftCase {
  const char* name;
  std::vector<std::string> board;
  bool moveExists;
};

class CheckGameOverTest : public ::testing::TestWithParam<MoveLeftCase> {};

TEST_P(CheckGameOverTest, FindsAPairOfEqualNeighbours) {
  GameWindow game;
  game.SetBoard(GetParam().board);
  EXPECT_EQ(game->CheckGameOver(), GetParam().moveExists);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, CheckGameOverTest,
    ::testing::Values(
        MoveLeftCase{"NoEqualNeighbours", Checkerboard(), false},
        MoveLeftCase{"OnlyPairInColumn13Rows8And9",
                     With(Checkerboard(), {{13, 8, 'g'}, {13, 9, 'g'}}), true},
        MoveLeftCase{"OnlyPairInRow9Columns12And13",
                     With(Checkerboard(), {{12, 9, 'g'}, {13, 9, 'g'}}), true},
        MoveLeftCase{"OnlyPairInTheTopLeftCorner", With(Checkerboard(), {{0, 0, 'g'}, {1, 0, 'g'}}),
                     true},
        MoveLeftCase{"DiagonalOnly", With(Checkerboard(), {{0, 0, 'g'}, {1, 1, 'g'}}), false},
        MoveLeftCase{
            "EmptyNeighbours", {E, E, E, E, E, E, E, E, "ry............", "yr............"}, false},
        MoveLeftCase{"OneBlockLeft", {E, E, E, E, E, E, E, E, E, "r............."}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the board, counter and score display showed while a dialog was open.
struct Snapshot {
  std::vector<std::string> board;
  std::string counter;
  int score;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(GameWindow& game) {
  return {game.Board(), game->bteller->Caption(), game->vScore->Value()};
}

TEST(Ending, ClearingTheBoardIsWon) {
  FastClock clock;
  GameWindow game;
  game.SetBoard({E, E, E, E, E, E, E, E, E, "gg............"});
  DialogAnswerer answerer;
  game.Click(1, 9);

  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "CONGRATULATIONS");
  EXPECT_EQ(answerer.Seen()[0].objectName, "MessageDialog");
  EXPECT_EQ(game.Board(), std::vector<std::string>(10, E));
  EXPECT_EQ(game->bteller->Caption(), "0 blocks left");
  EXPECT_EQ(game->BlocksLeft, 0);
  // 140 removed blocks at 30 points enter the table at the top.
  EXPECT_EQ(ReadFileBytes(game.DataDir() + "plinkar.hs").substr(0, 20), "1. 4200 - Vostel\r\n2.");
}

TEST(Ending, LosingMoveLeavesTheBoardAsItWas) {
  FastClock clock;
  GameWindow game;
  game.SetBoard({E, E, E, E, E, E, E, E, "ry............", "gg............"});
  std::vector<Snapshot> whileOpen;
  DialogAnswerer answerer([&](const AnsweredDialog&) { whileOpen.push_back(Take(game)); });
  game.Click(0, 9);

  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, GameOver);
  const Snapshot after = Take(game);
  EXPECT_EQ(after.board, (std::vector<std::string>{E, E, E, E, E, E, E, E, E, "ry............"}));
  EXPECT_EQ(after.counter, "2 blocks left");
  EXPECT_EQ(after.score, 30 * 138);
  ASSERT_EQ(whileOpen.size(), 1u);
  EXPECT_EQ(whileOpen[0], after);
}

struct EndingCase {
  const char* name;
  std::vector<std::string> board;  // the move is a click on (0, 9)
  const char* cue;
  const char* message;
  const char* topEntry;
};

class EndingOrder : public ::testing::TestWithParam<EndingCase> {};

// The ending's cue starts before its message shows and plays on while it is open; the score
// enters the table, and the list, only once the player has closed the message.
TEST_P(EndingOrder, CueThenMessageThenEntry) {
  const EndingCase& ending = GetParam();
  FastClock clock;
  GameWindow game;
  PlayedSounds played;
  game.SetBoard(ending.board);
  const std::string path = game.DataDir() + "plinkar.hs";
  const std::string tableBefore = ReadFileBytes(path);
  const std::vector<std::string> listBefore = game->Memo1->Lines();

  std::vector<std::string> cuesWhileOpen, listWhileOpen;
  std::string tableWhileOpen;
  DialogAnswerer answerer([&](const AnsweredDialog&) {
    cuesWhileOpen = played.files;
    tableWhileOpen = ReadFileBytes(path);
    listWhileOpen = game->Memo1->Lines();
  });
  game.Click(0, 9);

  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, ending.message);
  EXPECT_EQ(cuesWhileOpen,
            (std::vector<std::string>{game.DataDir() + "floop.wav", game.DataDir() + ending.cue}));
  EXPECT_EQ(tableWhileOpen, tableBefore);
  EXPECT_EQ(listWhileOpen, listBefore);

  const std::string entry = std::string("1. ") + ending.topEntry;
  EXPECT_EQ(ReadFileBytes(path).substr(0, entry.size() + 2), entry + "\r\n");
  ASSERT_FALSE(game->Memo1->Lines().empty());
  EXPECT_EQ(game->Memo1->Lines()[0], entry);
  EXPECT_EQ(played.files, cuesWhileOpen);  // closing the message plays nothing more
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingOrder,
    ::testing::Values(
        EndingCase{"Won",
                   {E, E, E, E, E, E, E, E, E,
                    "gg............"},
                   "yeehaaa.wav", "CONGRATULATIONS", "4200 - Vostel"},
        EndingCase{"Lost",
                   {E, E, E, E, E, E, E, E,
                    "ry............",
                    "gg............"},
                   "gameover.wav", GameOver, "4140 - Vostel"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// After a loss every click is a full move that ends in the loss again and offers the score as
// it then stands, recomputed with the colour count of the moment.
TEST(Ending, ClicksAfterALossEnterTheScoreAgain) {
  FastClock clock;
  GameWindow game;
  game.SetBoard({E, E, E, E, E, E, E, E, "ry............", "gg............"});
  DialogAnswerer answerer;
  game.Click(0, 9);  // lost: 4140
  game->Edit1->SetText("Ann");
  game.Click(0, 9);  // the same score again, by another name

  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[1].text, GameOver);
  const std::string table = ReadFileBytes(game.DataDir() + "plinkar.hs");
  EXPECT_EQ(table.substr(0, 42), "1. 4140 - Vostel\r\n2. 4140 - Ann\r\n3. 1000 -");
}

TEST(Ending, RescaledScoreIsOfferedAfterALoss) {
  FastClock clock;
  GameWindow game;
  std::vector<std::string> rows(10, std::string(14, 'g'));
  rows[0][13] = 'r';
  game.SetBoard(rows);
  game->SpinEdit1->SetValue(3);
  DialogAnswerer answerer;
  game.Click(0, 0);  // 139 removed with 3 colours: 1390, one block left
  EXPECT_EQ(game->bteller->Caption(), "1 blocks left");
  EXPECT_EQ(game->vScore->Value(), 1390);

  game->SpinEdit1->SetValue(9);
  game.Click(1, 9);  // the last block, now in column 1
  EXPECT_EQ(game->vScore->Value(), 9730);

  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[0].text, GameOver);
  EXPECT_EQ(answerer.Seen()[1].text, GameOver);
  EXPECT_EQ(ReadFileBytes(game.DataDir() + "plinkar.hs").substr(0, 36),
            "1. 9730 - Vostel\r\n2. 1390 - Vostel\r\n");
}

}  // namespace
