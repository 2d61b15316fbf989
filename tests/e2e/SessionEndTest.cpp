// A game whose end message is open when the session ends under it: the score still enters the
// table, once, and a game that has not ended enters nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/SessionManager.h"
#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

namespace {

using namespace screen_waits;
namespace fs = std::filesystem;

class SessionEnd : public ScreenTest {
 protected:
  void StartAndDeal(const ScreenLaunch& launch = {}) {
    ASSERT_NO_FATAL_FAILURE(Start(launch));
    ASSERT_TRUE(Game().WaitForPicture()) << "the board never showed";
    Game().TypeColourCount(9);
    ASSERT_TRUE(Game().Deal(FBoard, StepTimeout)) << "START GAME dealt no full board";
  }

  fs::path HighScoreFile() const { return ProgramFolder() / "plinkar.hs"; }

  // Plays to the end message; the score it ends with.
  int PlayToTheMessage(std::optional<DesktopWindow>& message) {
    message = Game().PlayToTheEnd(FBoard, StepTimeout);
    EXPECT_TRUE(message) << "the game showed no end message:\n" << ToText(FBoard);
    return PointsPerBlock(9) * (CellCount - BlockCount(FBoard));
  }

  Cells FBoard;
};

TEST_F(SessionEnd, ClosingTheMessageEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  std::optional<DesktopWindow> message;
  const int score = PlayToTheMessage(message);
  ASSERT_TRUE(message);
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

TEST_F(SessionEnd, TheServerEndingWhileTheMessageIsOpenEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  std::optional<DesktopWindow> message;
  const int score = PlayToTheMessage(message);
  ASSERT_TRUE(message);
  X().EndServer();
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 1) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

// The table's entries all lie below any score a move makes, so an entry would show.
TEST_F(SessionEnd, TheServerEndingDuringAGameEntersNothing) {
  std::string low;
  for (int rank = 1; rank <= 9; ++rank) low += std::to_string(rank) + ". 100 - Low\r\n";
  PlaceProgram();
  std::ofstream(HighScoreFile(), std::ios::binary) << low;
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  ASSERT_TRUE(Game().PlayMove(FBoard, *FindMove(FBoard), StepTimeout));
  X().EndServer();
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 1) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), low);
}

// The session manager asks the game to save, as at a logout, while the end message is open:
// the score enters then, and closing the message afterwards does not enter it again.
TEST_F(SessionEnd, ALogoutWhileTheMessageIsOpenEntersTheScoreOnce) {
  SessionManager manager;
  ASSERT_NO_FATAL_FAILURE(StartAndDeal({.Set = {manager.Address()}}));
  ASSERT_TRUE(manager.HasClient()) << "the game did not register with the session manager";
  std::optional<DesktopWindow> message;
  const int score = PlayToTheMessage(message);
  ASSERT_TRUE(message);
  manager.AskToSave();
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return manager.SavesDone() == 1; }))
      << "the game never told its save was done";
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

}  // namespace
