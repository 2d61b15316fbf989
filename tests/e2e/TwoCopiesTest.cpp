// Two copies of the real program in one folder, each on an X server of its own, end their
// games at the same moment: both entries reach the high-score table. The test holds the
// folder's lock while both close their end message, so both wait for it and then save one
// after the other, however the machine schedules them.

#include <gtest/gtest.h>

#include <iterator>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/OtherCopyLock.h"
#include "tools/FileBytes.h"

namespace {

using namespace screen_waits;
namespace fs = std::filesystem;

constexpr int LowestDefaultScore = 200;

// How many descriptors the program holds on the folder. The game keeps one on its own folder
// for its whole run; it opens another to lock the table's folder, and one more to make a saved
// table last while it holds the lock. So while the lock is held here, a copy that holds one
// more than before its save is at its lock, waiting.
int DescriptorsOn(const ChildProcess& program, const fs::path& folder) {
  int count = 0;
  std::error_code error;
  for (const auto& fd :
       fs::directory_iterator("/proc/" + std::to_string(program.Pid()) + "/fd", error))
    count += fs::read_symlink(fd.path(), error) == folder;
  return count;
}

// One copy of the game played to its end message on an X server of its own, so neither window
// covers the other.
class Player {
 public:
  Player(ScreenGame& game, const ChildProcess& program) : FGame(game), FProgram(program) {}

  void Deal() { ASSERT_EQ(FGame.Deal(), ""); }

  // One move, or nothing once the end message shows; true while the game goes on.
  bool Move() {
    if (FGame.EndMessage()) return false;
    EXPECT_EQ(FGame.PlayMove(), "");
    return !FGame.EndMessage();
  }

  int Score() const { return PointsPerBlock(5) * (CellCount - BlockCount(FGame.Board())); }

  void CloseMessage() { ASSERT_EQ(FGame.CloseMessage(), "") << "the end message"; }

  int DescriptorsOn(const fs::path& folder) const { return ::DescriptorsOn(FProgram, folder); }
  bool ShowsAnotherWindow() const { return FGame.FindMessage().has_value(); }

 private:
  ScreenGame& FGame;
  const ChildProcess& FProgram;
};

using TwoCopies = ScreenTest;

TEST_F(TwoCopies, SavingAtTheSameMomentBothEnter) {
  const fs::path table = ProgramFolder() / "plinkar.hs";
  ASSERT_NO_FATAL_FAILURE(Start({.Name = "first"}));
  ASSERT_TRUE(CopyAt(0).Game().WaitForPicture());
  ASSERT_NO_FATAL_FAILURE(Start({.Name = "second"}));
  ASSERT_TRUE(CopyAt(1).Game().WaitForPicture());
  Player first(CopyAt(0).Game(), CopyAt(0).Program()),
      second(CopyAt(1).Game(), CopyAt(1).Program());
  // The first copy makes the table as it starts.
  ASSERT_TRUE(WaitUntil(StepTimeout,
                        [&] { return fs::exists(table) && ReadFileBytes(table) == DefaultTable; }));

  ASSERT_NO_FATAL_FAILURE(first.Deal());
  ASSERT_NO_FATAL_FAILURE(second.Deal());
  // A move each in turn, until both show their end message.
  bool firstPlays = true, secondPlays = true;
  for (int moves = 0; firstPlays || secondPlays; ++moves) {
    ASSERT_LT(moves, MaxMoves) << "the games do not end";
    if (firstPlays) firstPlays = first.Move();
    if (secondPlays) secondPlays = second.Move();
    ASSERT_FALSE(HasFailure());
  }
  if (first.Score() <= LowestDefaultScore || second.Score() <= LowestDefaultScore)
    GTEST_SKIP() << "a game scored too little to enter the table";

  {
    const fs::path folder = fs::canonical(ProgramFolder());
    const int firstHeld = first.DescriptorsOn(folder), secondHeld = second.DescriptorsOn(folder);
    OtherCopyLock lock(ProgramFolder().string());
    ASSERT_NO_FATAL_FAILURE(first.CloseMessage());
    ASSERT_NO_FATAL_FAILURE(second.CloseMessage());
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
      return first.DescriptorsOn(folder) > firstHeld && second.DescriptorsOn(folder) > secondHeld;
    })) << "a copy did not come to the lock";
    EXPECT_EQ(ReadFileBytes(table), DefaultTable) << "a copy saved without the lock";
  }
  const std::string expected = TableAfterEntries({first.Score(), second.Score()});
  std::string seen;
  WaitUntil(StepTimeout, [&] {
    seen = ReadFileBytes(table);
    return seen == expected;
  });
  EXPECT_EQ(seen, expected) << "scores " << first.Score() << " and " << second.Score();
  EXPECT_FALSE(first.ShowsAnotherWindow()) << "the first copy showed an error";
  EXPECT_FALSE(second.ShowsAnotherWindow()) << "the second copy showed an error";
  // Nothing but the program, its sounds and the table.
  EXPECT_EQ(std::distance(fs::directory_iterator(ProgramFolder()), fs::directory_iterator()), 6);
  EXPECT_EQ(Close(0), 0) << CopyAt(0).Program().Output();
  EXPECT_EQ(Close(1), 0) << CopyAt(1).Program().Output();
}

}  // namespace
