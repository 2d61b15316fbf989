// The real program on a real X server with no window manager, played with real pointer and
// key events and judged by the pixels of its window.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <vector>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HighScoreTables.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

// The window's design, in pixels of its client area.
constexpr int WindowWidth = 632;
constexpr int WindowHeight = 407;
constexpr int DesignColourCount = 5;
constexpr int PointsPerBlockWithNineColours = 70;

// SDL names the thread that feeds an open playback device SDLAudioP<n>.
constexpr std::string_view AudioThread = "SDLAudioP";

// Every cell as a button reads it; hidden cells read as OtherCell.
Cells ButtonsOf(const Grab& panel) {
  Cells cells;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) cells[c][r] = ButtonAt(panel, c, r);
  return cells;
}

std::string Where(CellPosition p) {
  return "(" + std::to_string(p.Column) + ", " + std::to_string(p.Row) + ")";
}

class GameOnScreen : public ::testing::Test {
 protected:
  GameOnScreen() : FRun(PLINKAR_PROGRAM, FX.DisplayName()) {}

  void SetUp() override {
    WaitUntil(StartTimeout, [this] {
      FWindow = FX.FindTopLevel(" Plinkar");
      return FWindow || !FRun.Running();
    });
    ASSERT_TRUE(FWindow) << "no game window; the program " << (FRun.Running() ? "runs" : "ended")
                         << "; its output:\n"
                         << FRun.Output();
    FGeometry = FX.GeometryOf(*FWindow);
  }

  // A failure leaves the folder with a picture of the screen and the program's output.
  void TearDown() override {
    if (!HasFailure()) return;
    SaveScreen();
    FRun.KeepFolder();
    std::cerr << "Left for inspection: " << FRun.WorkFolder() << "\nProgram output:\n"
              << FRun.Output() << '\n';
  }

  // The screen as it was at the failure, taken before the program closes, at most once.
  void SaveScreen() {
    if (FScreenSaved || !HasFailure()) return;
    FScreenSaved = true;
    try {
      FX.GrabScreen().SavePpm(FRun.WorkFolder() / "screen.ppm");
    } catch (const std::exception&) {
    }
  }

  Grab GrabBoard() const {
    return FX.GrabArea(*FWindow, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width,
                       BoardPanel.Height);
  }

  // The board before the first deal, once the window has been painted and activated.
  Grab WaitForHiddenBoard() const {
    std::optional<Grab> board;
    WaitUntil(StartTimeout, [&] {
      board = GrabBoard();
      return NoButtons(*board) && DistinctCentres(*board) >= PictureColoursAtLeast;
    });
    return *board;
  }

  void ClickInSidePanel(int x, int y) {
    FX.Click(FGeometry.X + SidePanel.Left + x, FGeometry.Y + SidePanel.Top + y);
  }

  void ClickStart() {
    ClickInSidePanel(StartButton.Left + StartButton.Width / 2,
                     StartButton.Top + StartButton.Height / 2);
  }

  // Clicks land off the cell's centre by `offset` in both directions; alternating its sign
  // keeps two quick clicks apart, so the toolkit never takes them for a double click.
  void ClickCell(CellPosition p, int offset) {
    FX.Click(FGeometry.X + BoardPanel.Left + CellLeft(p.Column) + CellSize / 2 + offset,
             FGeometry.Y + BoardPanel.Top + CellTop(p.Row) + CellSize / 2 + offset);
  }

  std::optional<Window> FindMessage() const { return FX.FindTopLevel("Plinkar", *FWindow); }

  fs::path HighScoreFile() const { return FRun.ProgramFolder() / "plinkar.hs"; }

  void CloseProgram() {
    SaveScreen();
    FX.SendDeleteWindow(*FWindow);
    EXPECT_EQ(FRun.WaitForExit(ExitTimeout), 0) << FRun.Output();
  }

  XSession FX;
  ProgramRun FRun;
  std::optional<Window> FWindow;
  WindowGeometry FGeometry;
  bool FScreenSaved = false;
};

TEST_F(GameOnScreen, StartsAndDeals) {
  EXPECT_EQ(FX.WindowName(*FWindow), " Plinkar");
  EXPECT_EQ(FGeometry.Width, WindowWidth);
  EXPECT_EQ(FGeometry.Height, WindowHeight);
  EXPECT_NEAR(FGeometry.X + FGeometry.Width / 2.0, XSession::ScreenWidth / 2.0, 3);
  EXPECT_NEAR(FGeometry.Y + FGeometry.Height / 2.0, XSession::ScreenHeight / 2.0, 3);

  const Grab hidden = WaitForHiddenBoard();
  const Cells before = ButtonsOf(hidden);
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      EXPECT_EQ(before[c][r], OtherCell) << "cell " << Where({c, r}) << " shows a button";
  EXPECT_GE(DistinctCentres(hidden), PictureColoursAtLeast) << "the photograph does not show";

  // Activation makes the table before any input.
  EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(HighScoreFile()); }));
  const std::string table = ReadFileBytes(HighScoreFile());
  EXPECT_EQ(table.size(), 154u);
  EXPECT_EQ(table, DefaultTable);

  ClickStart();
  Cells dealt;
  ASSERT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          dealt = ButtonsOf(GrabBoard());
                          return BlockCount(dealt) == CellCount;
                        }))
      << "START GAME dealt no full board:\n"
      << ToText(dealt);
  std::set<int> colours;
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      EXPECT_LT(dealt[c][r], DesignColourCount) << "cell " << Where({c, r});
      colours.insert(dealt[c][r]);
    }
  }
  EXPECT_GE(colours.size(), 3u) << ToText(dealt);

  CloseProgram();
}

TEST_F(GameOnScreen, PlaysAWholeGame) {
  const Grab picture = WaitForHiddenBoard();
  ASSERT_TRUE(NoButtons(picture)) << "the board is not hidden before the deal:\n"
                                  << ToText(ButtonsOf(picture));
  // The audio device is opened by the first cue: an open one would keep the idle game awake.
  EXPECT_FALSE(FRun.HasThread(AudioThread)) << "the audio device is open before any cue";

  // Nine colours, typed into the spinner's text field.
  ClickInSidePanel(ColourSpinner.Left + 12, ColourSpinner.Top + ColourSpinner.Height / 2);
  FX.PressKey(XK_a, XK_Control_L);
  FX.PressKey(XK_9);
  ClickStart();
  Cells board;
  ASSERT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          board = ReadCells(GrabBoard(), picture);
                          return BlockCount(board) == CellCount;
                        }))
      << "START GAME dealt no full board:\n"
      << ToText(board);
  bool moreThanDesignColours = false;
  for (const auto& column : board)
    for (int cell : column) moreThanDesignColours |= cell >= DesignColourCount;
  ASSERT_TRUE(moreThanDesignColours) << "the deal did not use the typed nine colours:\n"
                                     << ToText(board);

  // Each move must show its group white, then leave the board the rules make of it.
  bool sawMarkedGroup = false;
  std::optional<Window> message;
  for (int moves = 0; !message; ++moves) {
    ASSERT_LT(moves, MaxMoves) << "the game does not end";
    const std::optional<CellPosition> move = FindMove(board);
    ASSERT_TRUE(move) << "the game has no move left but shows no end message:\n" << ToText(board);
    const Cells marked = Marked(board, *move);
    const Cells expected = AfterMove(board, *move);
    ClickCell(*move, moves % 2 == 0 ? -CellSize / 4 : CellSize / 4);
    Cells seen;
    const bool moved = WaitUntil(StepTimeout, [&] {
      const Grab shot = GrabBoard();
      seen = ReadCells(shot, picture);
      // The clicked cell stays held down while its move runs.
      Cells held = seen;
      held[move->Column][move->Row] = PressedButtonAt(shot, move->Column, move->Row);
      if (held == marked) sawMarkedGroup = true;
      if (seen == expected) return true;
      message = FindMessage();
      return message.has_value();
    });
    ASSERT_TRUE(moved) << "move " << moves + 1 << " on " << Where(*move) << "\nbefore:\n"
                       << ToText(board) << "expected:\n"
                       << ToText(expected) << "seen:\n"
                       << ToText(seen);
    board = expected;
    if (!message && !FindMove(board)) {
      EXPECT_TRUE(WaitUntil(StepTimeout,
                            [&] {
                              message = FindMessage();
                              return message.has_value();
                            }))
          << "no end message after the last move:\n"
          << ToText(board);
      ASSERT_TRUE(message);
    }
  }
  ASSERT_FALSE(FindMove(board)) << "the game ended while a move remains:\n" << ToText(board);
  EXPECT_TRUE(FRun.HasThread(AudioThread)) << "the moves' cues never opened the audio device";
  EXPECT_TRUE(sawMarkedGroup) << "no move showed its group white before the collapse";

  ASSERT_TRUE(FX.WaitForKeyboard(*message, StepTimeout)) << "the end message has no keyboard";
  FX.PressKey(XK_Return);
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !FindMessage(); }))
      << "Return did not close the end message";

  Cells after;
  EXPECT_TRUE(WaitUntil(StepTimeout,
                        [&] {
                          after = ReadCells(GrabBoard(), picture);
                          return after == board;
                        }))
      << "the board changed with the message:\nexpected:\n"
      << ToText(board) << "seen:\n"
      << ToText(after);
  const int score = PointsPerBlockWithNineColours * (CellCount - BlockCount(after));
  const std::string expectedTable = TableAfterEntries({score});
  std::string table;
  WaitUntil(StepTimeout, [&] {
    table = ReadFileBytes(HighScoreFile());
    return table == expectedTable;
  });
  EXPECT_EQ(table, expectedTable) << "score " << score;

  CloseProgram();
}

}  // namespace
