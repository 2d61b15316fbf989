// Two copies of the real program in one folder, each on an X server of its own, end their
// games at the same moment: both entries reach the high-score table. The test holds the
// folder's lock while both close their end message, so both wait for it and then save one
// after the other, however the machine schedules them.

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <vector>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/OtherCopyLock.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

constexpr int PointsPerBlockWithFiveColours = 30;
constexpr int LowestDefaultScore = 200;

// One copy of the game on its own X server, played to its end message.
class Copy {
 public:
  Copy(XSession& x, std::unique_ptr<ChildProcess> child) : FX(x), FChild(std::move(child)) {}

  bool Running() { return FChild->Running(); }
  std::string Output() const { return FChild->Output(); }

  void WaitForWindow() {
    WaitUntil(StartTimeout, [this] {
      FWindow = FX.FindTopLevel(" Plinkar");
      return FWindow || !FChild->Running();
    });
    ASSERT_TRUE(FWindow) << "no game window; output:\n" << FChild->Output();
    FGeometry = FX.GeometryOf(*FWindow);
    std::optional<Grab> board;
    ASSERT_TRUE(WaitUntil(StartTimeout, [&] {
      board = GrabBoard();
      return DistinctCentres(*board) >= PictureColoursAtLeast;
    }));
    FPicture = *board;
  }

  void Deal() {
    FX.Click(FGeometry.X + SidePanel.Left + StartButton.Left + StartButton.Width / 2,
             FGeometry.Y + SidePanel.Top + StartButton.Top + StartButton.Height / 2);
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            FBoard = ReadCells(GrabBoard(), *FPicture);
                            return BlockCount(FBoard) == CellCount;
                          }))
        << "START GAME dealt no full board:\n"
        << ToText(FBoard);
  }

  // One move, or nothing once the end message shows; true while the game goes on.
  bool Move() {
    if (FMessage) return false;
    const std::optional<CellPosition> move = FindMove(FBoard);
    if (!move) return WaitForMessage();
    const Cells expected = AfterMove(FBoard, *move);
    const int offset = FMoves++ % 2 == 0 ? -CellSize / 4 : CellSize / 4;
    FX.Click(FGeometry.X + BoardPanel.Left + CellLeft(move->Column) + CellSize / 2 + offset,
             FGeometry.Y + BoardPanel.Top + CellTop(move->Row) + CellSize / 2 + offset);
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
      if (ReadCells(GrabBoard(), *FPicture) == expected) return true;
      FMessage = FX.FindTopLevel("Plinkar", *FWindow);
      return FMessage.has_value();
    })) << "the move did not happen";
    FBoard = expected;
    return !FMessage && (FindMove(FBoard) || WaitForMessage());
  }

  int Score() const { return PointsPerBlockWithFiveColours * (CellCount - BlockCount(FBoard)); }

  // Return on the end message, once it has the keyboard.
  void CloseMessage() {
    ASSERT_TRUE(FMessage);
    ASSERT_TRUE(FX.WaitForKeyboard(*FMessage, StepTimeout)) << "the end message has no keyboard";
    FX.PressKey(XK_Return);
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !FX.FindTopLevel("Plinkar", *FWindow); }))
        << "Return did not close the end message";
  }

  bool ShowsAnotherWindow() const { return FX.FindTopLevel("Plinkar", *FWindow).has_value(); }

  void Close() {
    FX.SendDeleteWindow(*FWindow);
    EXPECT_EQ(FChild->WaitForExit(ExitTimeout), 0) << FChild->Output();
  }

 private:
  Grab GrabBoard() const {
    return FX.GrabArea(*FWindow, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width,
                       BoardPanel.Height);
  }
  bool WaitForMessage() {
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
      FMessage = FX.FindTopLevel("Plinkar", *FWindow);
      return FMessage.has_value();
    })) << "no end message without a move left";
    return false;
  }

  XSession& FX;
  std::unique_ptr<ChildProcess> FChild;
  std::optional<Window> FWindow;
  std::optional<Window> FMessage;
  WindowGeometry FGeometry;
  std::optional<Grab> FPicture;
  Cells FBoard{};
  int FMoves = 0;
};

std::unique_ptr<ChildProcess> Start(const fs::path& program, const XSession& x,
                                    const fs::path& log) {
  // Started from another folder, on the xcb platform as on a desktop.
  return std::make_unique<ChildProcess>(ChildOptions{
      {program.string()}, "/", log, {"DISPLAY=" + x.DisplayName()}, {"QT_QPA_PLATFORM"}});
}

TEST(TwoCopies, SavingAtTheSameMomentBothEnter) {
  TemporaryFolder folder;
  const fs::path game = folder.Path() / "game";
  fs::create_directory(game);
  const fs::path program = game / fs::path(PLINKAR_PROGRAM).filename();
  fs::copy_file(PLINKAR_PROGRAM, program);
  for (const char* sound : SoundFiles)
    fs::copy_file(fs::path(PLINKAR_PROGRAM).parent_path() / sound, game / sound);
  const fs::path table = game / "plinkar.hs";

  // Each copy on an X server of its own, so neither window covers the other.
  XSession firstX, secondX;
  Copy first(firstX, Start(program, firstX, folder.Path() / "first.log"));
  ASSERT_NO_FATAL_FAILURE(first.WaitForWindow());
  Copy second(secondX, Start(program, secondX, folder.Path() / "second.log"));
  ASSERT_NO_FATAL_FAILURE(second.WaitForWindow());
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return ReadFileBytes(table) == DefaultTable; }));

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
    OtherCopyLock lock(game.string());
    ASSERT_NO_FATAL_FAILURE(first.CloseMessage());
    ASSERT_NO_FATAL_FAILURE(second.CloseMessage());
    // Both now wait for the lock to enter their score.
    std::this_thread::sleep_for(300ms);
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
  EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 6);
  first.Close();
  second.Close();
  if (HasFailure())
    std::cerr << "first:\n" << first.Output() << "\nsecond:\n" << second.Output() << '\n';
}

}  // namespace
