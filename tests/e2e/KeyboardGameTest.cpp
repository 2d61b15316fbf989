// The real program on a bare X server of a test user's, played from the keyboard alone: Tab to
// START GAME, Space to deal, the arrow keys to a block, Space to play it, Return for the end
// message. No pointer event is ever sent; where the focus is, the focus rectangle on the screen
// says. Needs root.

#include <gtest/gtest.h>
#include "tests/harness/GameTest.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/HighScoreTables.h"
#include "tools/FileBytes.h"

namespace {

using namespace screen_waits;

constexpr int DesignColours = 5;

class KeyboardGame : public GameTest {
 protected:
  KeyboardGame() : GameTest("runs the game as a user of its own") {}

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped()) return;
    GameRun& run = AddRun("game", std::make_unique<XDesktop>(XDesktop::Manager::Bare));
    FDesktop = &run.DesktopAs<XDesktop>();
    FDesktop->Session().CopyProgram(PLINKAR_PROGRAM);
    ASSERT_NO_FATAL_FAILURE(Start(run, FDesktop->StartProgram(Displays::XOnly), PlayBy::Keys));
    FProgram = &run.Program();
    FGame = &run.Game();
  }

  XDesktop* FDesktop = nullptr;
  ChildProcess* FProgram = nullptr;
  ScreenGame* FGame = nullptr;
};

TEST_F(KeyboardGame, PlaysAWholeGameWithTheKeyboardAlone) {
  ASSERT_TRUE(FGame->WaitForPicture()) << "the board's picture does not show";
  const Grab& picture = FGame->Picture();
  ASSERT_EQ(FocusedCell(picture), std::nullopt);
  ASSERT_EQ(BlockCount(ReadCells(picture, picture)), 0);

  // The focus starts in the side panel; a few Tabs bring it to START GAME.
  ASSERT_EQ(FGame->Deal(), "");
  ASSERT_EQ(FGame->PlayToTheEnd(), "");

  // The end message gets the keyboard; the pointer has not moved since the start.
  const Cells& board = FGame->Board();
  ASSERT_EQ(FGame->CloseMessage(), "") << "the end message, after the last move:\n"
                                       << ToText(board);

  const int score = PointsPerBlock(DesignColours) * (CellCount - BlockCount(board));
  const std::string expected = TableAfterEntries({score});
  const std::filesystem::path table = FDesktop->Session().ProgramFolder() / "plinkar.hs";
  std::string seen;
  WaitUntil(StepTimeout, [&] {
    seen = ReadFileBytes(table);
    return seen == expected;
  });
  EXPECT_EQ(seen, expected) << "score " << score;

  FDesktop->Screen().CloseMainWindowOf(*FProgram);
  EXPECT_EQ(FProgram->WaitForExit(ExitTimeout), 0) << FProgram->Output();
}

}  // namespace
