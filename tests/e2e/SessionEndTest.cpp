// A game whose end message is open when the session ends under it: the score still enters the
// table, once, and a game that has not ended enters nothing. The session ends by its display,
// by the session manager's request, or by a signal, and the game ends with the status the way
// out gives it.

#include <gtest/gtest.h>

#include "tests/e2e/EndingSignalWays.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XsmpManager.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/WindowDesign.h"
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
    ASSERT_EQ(Game().Deal(), "");
  }

  fs::path HighScoreFile() const { return ProgramFolder() / "plinkar.hs"; }

  // A table below every score a game makes, so that any entry shows.
  void StartWithLowTable(const ScreenLaunch& launch = {}) {
    PlaceProgram();
    WriteFileBytes(HighScoreFile(), LowTable);
    StartAndDeal(launch);
  }

  // Plays to the end message; the score it ends with.
  int PlayToTheMessage() {
    EXPECT_EQ(Game().PlayToTheEnd(), "");
    return PointsPerBlock(9) * (CellCount - BlockCount(Game().Board()));
  }
};

TEST_F(SessionEnd, ClosingTheMessageEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

TEST_F(SessionEnd, TheServerEndingWhileTheMessageIsOpenEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  X().EndServer();
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 1) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

// The table's entries all lie below any score a move makes, so an entry would show.
TEST_F(SessionEnd, TheServerEndingDuringAGameEntersNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithLowTable());
  ASSERT_EQ(Game().PlayMove(), "");
  X().EndServer();
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 1) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTable);
}

// The session manager asks the game to save, as at a logout, while the end message is open:
// the score enters then, and closing the message afterwards does not enter it again.
TEST_F(SessionEnd, ALogoutWhileTheMessageIsOpenEntersTheScoreOnce) {
  XsmpManager manager;
  ASSERT_NO_FATAL_FAILURE(StartAndDeal({.Set = {manager.Address()}}));
  ASSERT_TRUE(manager.HasClient()) << "the game did not register with the session manager";
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  manager.AskToSave();
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return manager.SavesDone() == 1; }))
      << "the game never told its save was done";
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score})) << "score " << score;
}

// The list shows the table the session manager's save made, while the message is still open: a
// logout cancelled then leaves no score that looks lost. A copy started afterwards reads the
// same table from the file and shows the same list.
TEST_F(SessionEnd, TheListShowsTheEntryALogoutMade) {
  XsmpManager manager;
  ASSERT_NO_FATAL_FAILURE(StartWithLowTable({.Set = {manager.Address()}}));
  ASSERT_TRUE(manager.HasClient()) << "the game did not register with the session manager";
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  const Grab before = Game().GrabSidePanel(HighScoreList);
  manager.AskToSave();
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return manager.SavesDone() == 1; }))
      << "the game never told its save was done";
  ASSERT_EQ(ReadFileBytes(HighScoreFile()), LowTableAfterEntry(score)) << "score " << score;
  std::optional<Grab> shown;
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
    shown = Game().GrabSidePanel(HighScoreList);
    return shown != before;
  })) << "the list still shows the table from before the entry";
  ASSERT_TRUE(Game().FindMessage()) << "the save closed the message";
  ASSERT_EQ(Game().CloseMessage(), "");
  EXPECT_EQ(Close(), 0) << Program().Output();

  ASSERT_NO_FATAL_FAILURE(Start({.Name = "afterwards"}));
  ASSERT_TRUE(CopyAt(1).Game().WaitForPicture()) << "the second copy's board never showed";
  // The list has the focus at start, and its caret would show; START GAME takes it.
  ASSERT_EQ(CopyAt(1).Game().TabToStart(), "");
  const Grab fresh = CopyAt(1).Game().GrabSidePanel(HighScoreList);
  if (fresh != shown) {
    shown->SavePpm(Folder() / "list-after-the-save.ppm");
    fresh.SavePpm(Folder() / "list-afterwards.ppm");
    ADD_FAILURE() << "the list does not show the table in the file; see the pictures in "
                  << Folder();
  }
}

class SignalAtTheSessionEnd : public SessionEnd, public ::testing::WithParamInterface<SignalWay> {
 protected:
  // Takes the way and returns the game's exit code.
  int TakeTheWay() {
    TakeWay(GetParam(), Program().Pid(), [&] { X().EndServer(); });
    return Program().WaitForExit(ExitTimeout);
  }
};

// The score on screen enters once, and the game ends as the signal ends a program.
TEST_P(SignalAtTheSessionEnd, WhileTheEndMessageIsOpenEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWithLowTable());
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  const int code = TakeTheWay();
  EXPECT_TRUE(ExitCodesOf(GetParam()).contains(code)) << "exit code " << code << "\n"
                                                      << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTableAfterEntry(score)) << "score " << score;
}

TEST_P(SignalAtTheSessionEnd, DuringAGameEntersNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithLowTable());
  ASSERT_EQ(Game().PlayMove(), "");
  const int code = TakeTheWay();
  EXPECT_TRUE(ExitCodesOf(GetParam()).contains(code)) << "exit code " << code << "\n"
                                                      << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTable);
}

INSTANTIATE_TEST_SUITE_P(Ways, SignalAtTheSessionEnd, ::testing::ValuesIn(SignalWays),
                         [](const auto& info) { return std::string(info.param.Name); });

class AfterTheEntry;

// A way out of a game whose ending was entered already, as its message closed, and the exit code
// the game ends with.
struct EnteredWay {
  const char* Name;
  std::function<void(AfterTheEntry& test, XsmpManager& manager)> Leave;
  int ExitCode;
};
void PrintTo(const EnteredWay& way, std::ostream* out) {
  *out << way.Name;
}

class AfterTheEntry : public SessionEnd,
                      public ::testing::WithParamInterface<std::tuple<EnteredWay, bool>> {
 public:
  void RequestClose() { DesktopAt(0).Screen().CloseMainWindowOf(Program()); }
  void EndDisplay() { X().EndServer(); }
  void Signal(int signal) { ::kill(Program().Pid(), signal); }
};

const EnteredWay EnteredWays[] = {
    {"WindowClose", [](AfterTheEntry& test, XsmpManager&) { test.RequestClose(); }, 0},
    {"Sigterm", [](AfterTheEntry& test, XsmpManager&) { test.Signal(SIGTERM); }, 128 + SIGTERM},
    {"DisplayEnd", [](AfterTheEntry& test, XsmpManager&) { test.EndDisplay(); }, 1},
    // The game goes on after a logout's save; its window is closed afterwards.
    {"LogoutSave",
     [](AfterTheEntry& test, XsmpManager& manager) {
       manager.AskToSave();
       EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return manager.SavesDone() == 1; }))
           << "the game never told its save was done";
       test.RequestClose();
     },
     0},
};

// The score entered when the message closed stands once, whichever way the game is left then;
// and a second game of the same run, left in its middle, enters nothing more.
TEST_P(AfterTheEntry, TheScoreStandsOnce) {
  const auto& [way, secondGame] = GetParam();
  XsmpManager manager;
  ASSERT_NO_FATAL_FAILURE(StartWithLowTable({.Set = {manager.Address()}}));
  const int score = PlayToTheMessage();
  ASSERT_TRUE(Game().EndMessage());
  ASSERT_EQ(Game().CloseMessage(), "");
  ASSERT_TRUE(WaitUntil(
      StepTimeout, [&] { return ReadFileBytes(HighScoreFile()) == LowTableAfterEntry(score); }))
      << "the score " << score << " did not enter as the message closed";
  if (secondGame) {
    ASSERT_EQ(Game().Deal(), "") << "the second board";
    ASSERT_EQ(Game().PlayMove(), "");
  }
  way.Leave(*this, manager);
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), way.ExitCode) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTableAfterEntry(score)) << "score " << score;
}

INSTANTIATE_TEST_SUITE_P(Ways, AfterTheEntry,
                         ::testing::Combine(::testing::ValuesIn(EnteredWays),
                                            ::testing::Values(false, true)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "InASecondGame" : "AtTheEnd");
                         });

}  // namespace
