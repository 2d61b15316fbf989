// The real program on a real X server with no window manager, played with real pointer and
// key events and judged by the pixels of its window.

#include <gtest/gtest.h>

#include <set>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/WindowDesign.h"
#include "tools/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

// SDL names the thread that feeds an open playback device SDLAudioP<n>.
constexpr std::string_view AudioThread = "SDLAudioP";

// Every cell as a button reads it; hidden cells read as OtherCell.
Cells ButtonsOf(const Grab& panel) {
  Cells cells;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) cells[c][r] = ButtonAt(panel, c, r);
  return cells;
}

class GameOnScreen : public ScreenTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

  fs::path HighScoreFile() const { return ProgramFolder() / "plinkar.hs"; }
};

TEST_F(GameOnScreen, StartsAndDeals) {
  const WindowGeometry g = Game().Geometry();
  EXPECT_EQ(X().WindowName(Game().MainWindow().XWindow), " Plinkar");
  EXPECT_EQ(g.Width, DesignWidth);
  EXPECT_EQ(g.Height, DesignHeight);
  EXPECT_NEAR(g.X + g.Width / 2.0, XServer::ScreenWidth / 2.0, 3);
  EXPECT_NEAR(g.Y + g.Height / 2.0, XServer::ScreenHeight / 2.0, 3);

  const std::optional<Grab> picture = Game().WaitForPicture();
  const Grab hidden = picture ? *picture : Game().GrabBoard();
  const Cells before = ButtonsOf(hidden);
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      EXPECT_EQ(before[c][r], OtherCell)
          << "cell " << Where(CellPosition{c, r}) << " shows a button";
  EXPECT_GE(DistinctCentres(hidden), PictureColoursAtLeast) << "the photograph does not show";
  ASSERT_TRUE(picture) << "the board never showed the photograph behind hidden cells";

  // Activation makes the table before any input.
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(HighScoreFile()); }));
  const std::string table = ReadFileBytes(HighScoreFile());
  EXPECT_EQ(table, DefaultTable);

  ASSERT_EQ(Game().Deal(), "");
  const Cells& dealt = Game().Board();
  std::set<int> colours;
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      EXPECT_LT(dealt[c][r], DesignColourCount) << "cell " << Where(CellPosition{c, r});
      colours.insert(dealt[c][r]);
    }
  }
  EXPECT_GE(colours.size(), 3u) << ToText(dealt);

  EXPECT_EQ(Close(), 0) << Program().Output();
}

TEST_F(GameOnScreen, PlaysAWholeGame) {
  const std::optional<Grab> picture = Game().WaitForPicture();
  ASSERT_TRUE(picture) << "the board is not hidden before the deal:\n"
                       << ToText(ButtonsOf(Game().GrabBoard()));
  // The audio device is opened by the first cue: an open one would keep the idle game awake.
  EXPECT_FALSE(Program().HasThread(AudioThread)) << "the audio device is open before any cue";

  Game().TypeColourCount(9);
  ASSERT_EQ(Game().Deal(), "");
  const Cells& board = Game().Board();
  bool moreThanDesignColours = false;
  for (const auto& column : board)
    for (int cell : column) moreThanDesignColours |= cell >= DesignColourCount;
  ASSERT_TRUE(moreThanDesignColours) << "the deal did not use the typed nine colours:\n"
                                     << ToText(board);

  // Each move must show its group white, then leave the board the rules make of it.
  bool sawMarkedGroup = false;
  const auto watchForMarkedGroup = [&](const Grab& shot, CellPosition played) {
    // The clicked cell stays held down while its move runs.
    Cells held = ReadCells(shot, *picture);
    held[played.Column][played.Row] = PressedButtonAt(shot, played.Column, played.Row);
    if (held == Marked(board, played)) sawMarkedGroup = true;
  };
  ASSERT_EQ(Game().PlayToTheEnd({.Watch = watchForMarkedGroup}), "");
  EXPECT_TRUE(Program().HasThread(AudioThread)) << "the moves' cues never opened the audio device";
  EXPECT_TRUE(sawMarkedGroup) << "no move showed its group white before the collapse";

  ASSERT_EQ(Game().CloseMessage(), "") << "the end message";

  Cells after;
  EXPECT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          after = Game().ReadBoard();
                          return after == board;
                        }))
      << "the board changed with the message:\nexpected:\n"
      << ToText(board) << "seen:\n"
      << ToText(after);
  const int score = PointsPerBlock(9) * (CellCount - BlockCount(after));
  const std::string expectedTable = TableAfterEntries({score});
  std::string table;
  WaitUntil(StepTimeout, [&] {
    table = ReadFileBytes(HighScoreFile());
    return table == expectedTable;
  });
  EXPECT_EQ(table, expectedTable) << "score " << score;

  EXPECT_EQ(Close(), 0) << Program().Output();
}

}  // namespace
