// The real program on a private headless sway, as an unprivileged user's client: natively on
// Wayland and through sway's XWayland. Keys come from a virtual keyboard (wtype), pictures
// from the compositor (grim), window names and the focus from sway's own tree. Needs root.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/SwaySession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HighScoreTables.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace screen_waits;

// The name of the installed menu entry, plinkar.desktop, by which a Wayland desktop matches a
// window to it; X desktops match the window class to the entry's StartupWMClass.
constexpr const char* EntryName = "plinkar";
constexpr const char* EntryWindowClass = "Plinkar";
constexpr const char* MainTitle = " Plinkar";
constexpr const char* MessageTitle = "Plinkar";
constexpr auto TabTimeout = 2s;
constexpr int MovesToPlay = 3;

const char* KeyName(ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      return "Left";
    case ArrowKey::Right:
      return "Right";
    case ArrowKey::Up:
      return "Up";
    case ArrowKey::Down:
      break;
  }
  return "Down";
}

WindowGeometry Inside(const SwayWindow& window, const Rect& area) {
  return {window.Content.X + area.Left, window.Content.Y + area.Top, area.Width, area.Height};
}

// The side panel keeps to the window's right edge when sway makes the window wider.
Rect SidePanelOf(const SwayWindow& window) {
  return {window.Content.Width - SidePanel.Width, SidePanel.Top, SidePanel.Width, SidePanel.Height};
}

// A dialog shows its plain background at its four corners; a surface not yet painted, or one
// still showing the window behind it, does not.
bool Painted(const Grab& dialog) {
  const Rgb24 corner = dialog.At(1, 1);
  const bool face = corner != 0 && dialog.At(dialog.Width() - 2, 1) == corner &&
                    dialog.At(1, dialog.Height() - 2) == corner &&
                    dialog.At(dialog.Width() - 2, dialog.Height() - 2) == corner;
  // A surface not drawn yet is one colour throughout; a drawn message has its icon and text.
  for (int y = 0; face && y < dialog.Height(); ++y)
    for (int x = 0; x < dialog.Width(); ++x)
      if (dialog.At(x, y) != corner) return true;
  return false;
}

class OnSway : public ::testing::TestWithParam<bool> {
 protected:
  bool Native() const { return GetParam(); }

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "runs the game as a user of its own, so needs root";
    FSway = std::make_unique<SwaySession>(!Native());
    FSway->CopyProgram(PLINKAR_PROGRAM);
  }

  void TearDown() override {
    if (!HasFailure() || !FSway) return;
    FSway->KeepFolder();
    try {
      FSway->GrabScreen().SavePpm(FSway->WorkFolder() / "screen.ppm");
    } catch (const std::exception& error) {
      std::cerr << "No picture of the screen: " << error.what() << '\n';
    }
    std::cerr << "Left for inspection: " << FSway->WorkFolder() << " (screen.ppm the screen)\n";
    if (FGame) std::cerr << "Program output:\n" << FGame->Output() << '\n';
  }

  // Starts the game and waits for its main window in sway's tree.
  void Start() {
    FGame = FSway->StartProgram(Native());
    ASSERT_TRUE(WaitUntil(StartTimeout, [this] {
      FMain = FSway->WindowOf(FGame->Pid(), MainTitle);
      return FMain || !FGame->Running();
    }));
    ASSERT_TRUE(FMain) << "no game window; its output:\n" << FGame->Output();
  }

  // Sway gives a new window the keyboard a moment after it shows it.
  void WaitForKeyboard() {
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
      FMain = FSway->WindowOf(FGame->Pid(), MainTitle);
      return FMain && FMain->Focused;
    })) << "the game's window has no keyboard";
  }

  std::optional<SwayWindow> Message() const { return FSway->WindowOf(FGame->Pid(), MessageTitle); }

  Grab GrabBoard() const { return FSway->GrabArea(Inside(*FMain, BoardPanel)); }

  // Waits for the board's picture with no block on it, which every later read compares with.
  void WaitForPicture() {
    ASSERT_TRUE(WaitUntil(StartTimeout, [&] {
      FPicture = GrabBoard();
      return DistinctCentres(*FPicture) >= PictureColoursAtLeast && NoButtons(*FPicture);
    })) << "the board's picture does not show";
  }

  // A few Tabs bring the focus to START GAME, and Space there deals a full board.
  void Deal() {
    const WindowGeometry side = Inside(*FMain, SidePanelOf(*FMain));
    bool onStart = false;
    for (int tabs = 0; tabs < 6 && !onStart; ++tabs) {
      FSway->Keys({"-k", "Tab"});
      onStart = WaitUntil(TabTimeout, [&] { return StartGameShowsFocus(FSway->GrabArea(side)); });
    }
    ASSERT_TRUE(onStart) << "Tab never reached START GAME";
    FSway->Keys({"-k", "space"});
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            FBoard = ReadCells(GrabBoard(), *FPicture);
                            return BlockCount(FBoard) == CellCount;
                          }))
        << "Space on START GAME dealt no full board:\n"
        << ToText(FBoard);
  }

  // Presses the arrow key and waits until the focus shows where the key must take it.
  void Arrow(ArrowKey key, CellPosition expected) {
    FSway->Keys({"-k", KeyName(key)});
    std::optional<CellPosition> seen;
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            seen = FocusedCell(GrabBoard());
                            return SamePlace(seen, expected);
                          }))
        << "the focus did not go to (" << expected.Column << ", " << expected.Row << ")";
    FFocus = expected;
  }

  // Walks to a block of a group and plays it with Space; the board must show what the move
  // makes of it.
  void PlayMove() {
    const std::optional<CellPosition> move = FindMove(FBoard);
    ASSERT_TRUE(move) << "no move on\n" << ToText(FBoard);
    for (const ArrowStep& step : ArrowsTo(FBoard, FFocus, *move))
      ASSERT_NO_FATAL_FAILURE(Arrow(step.Key, step.To));
    ASSERT_TRUE(SamePlace(FFocus, *move)) << "no way along the board";
    const Cells expected = AfterMove(FBoard, *move);
    FSway->Keys({"-k", "space"});
    Cells seen;
    std::optional<CellPosition> focus;
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            const Grab shot = GrabBoard();
                            seen = ReadCells(shot, *FPicture);
                            focus = FocusedCell(shot);
                            return seen == expected && focus;
                          }))
        << "expected:\n"
        << ToText(expected) << "seen:\n"
        << ToText(seen);
    FBoard = expected;
    FFocus = *focus;
  }

  // Plays by the keyboard until the end message shows; false when it does not.
  bool PlayToTheEnd() {
    for (int moves = 0; moves < MaxMoves && !Message(); ++moves) {
      const std::optional<CellPosition> move = FindMove(FBoard);
      if (!move) break;
      if (FindMove(AfterMove(FBoard, *move))) {
        PlayMove();
        if (HasFatalFailure()) return false;
        continue;
      }
      // The last move: the end message takes the keyboard, and the board shows no focus.
      for (const ArrowStep& step : ArrowsTo(FBoard, FFocus, *move)) {
        Arrow(step.Key, step.To);
        if (HasFatalFailure()) return false;
      }
      FBoard = AfterMove(FBoard, *move);
      FSway->Keys({"-k", "space"});
      break;
    }
    return WaitUntil(StepTimeout, [&] { return Message().has_value(); });
  }

  std::unique_ptr<SwaySession> FSway;
  std::unique_ptr<ChildProcess> FGame;
  std::optional<SwayWindow> FMain;
  std::optional<Grab> FPicture;
  Cells FBoard{};
  CellPosition FFocus;
};

TEST_P(OnSway, StartsOnItsOwnPlatformNamedAfterItsMenuEntry) {
  ASSERT_NO_FATAL_FAILURE(Start());
  if (Native()) {
    EXPECT_EQ(FMain->Shell, "xdg_shell");
    EXPECT_EQ(FMain->AppId, EntryName);
    // Sway draws the title bars, so the game must not load the OpenGL stack for its own.
    const std::string maps = ReadFileBytes("/proc/" + std::to_string(FGame->Pid()) + "/maps");
    for (const char* library : {"libEGL_mesa", "swrast_dri", "libLLVM", "libqt-plugin-wayland-egl"})
      EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
  } else {
    EXPECT_EQ(FMain->Shell, "xwayland");
    EXPECT_EQ(FMain->Class, EntryWindowClass);
    std::string lowered = FMain->Class;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
    EXPECT_EQ(lowered, EntryName);
  }
  ASSERT_NO_FATAL_FAILURE(WaitForPicture());
  EXPECT_EQ(FGame->Output(), "") << "the game printed warnings";
}

TEST_P(OnSway, DealsAndPlaysByKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(WaitForKeyboard());
  ASSERT_NO_FATAL_FAILURE(WaitForPicture());
  ASSERT_NO_FATAL_FAILURE(Deal());
  // One arrow key from START GAME reaches the board.
  ASSERT_NO_FATAL_FAILURE(Arrow(ArrowKey::Left, {0, 0}));
  for (int move = 0; move < MovesToPlay; ++move) ASSERT_NO_FATAL_FAILURE(PlayMove());
}

TEST_P(OnSway, StartUpErrorKeepsTheGameWaitingUntilAnswered) {
  // A folder where the high-score file should be cannot be read: the game says so at start.
  fs::create_directory(FSway->ProgramFolder() / "plinkar.hs");
  ASSERT_NO_FATAL_FAILURE(Start());
  // The message as it shows once it has the keyboard and its picture has settled.
  std::optional<SwayWindow> message;
  std::optional<Grab> shown;
  ASSERT_TRUE(WaitUntil(StartTimeout, [&] {
    const std::optional<SwayWindow> seen = Message();
    if (!seen || !seen->Focused) return false;
    const Grab now = FSway->GrabArea(seen->Content);
    const bool settled =
        Painted(now) && message && message->Content == seen->Content && shown == now;
    message = seen;
    shown = now;
    return settled;
  })) << "the error message does not come up with the keyboard";

  // The game's window gets the focus; the message stays in front of it, as it was.
  ASSERT_TRUE(FSway->Command("[con_id=" + std::to_string(FMain->Id) + "] focus"));
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    const std::optional<SwayWindow> main = FSway->WindowOf(FGame->Pid(), MainTitle);
    return main && main->Focused;
  }));
  std::optional<Grab> now;
  const bool visible = WaitUntil(StepTimeout, [&] {
    message = Message();
    if (!message) return false;
    now = FSway->GrabArea(message->Content);
    return now == shown;
  });
  if (!visible && now) {
    shown->SavePpm(FSway->WorkFolder() / "message-before.ppm");
    now->SavePpm(FSway->WorkFolder() / "message-after.ppm");
  }
  ASSERT_TRUE(visible) << "the message is hidden or gone when the game has the focus";

  // A close request on the game's window waits for the message: it is not carried out.
  ASSERT_TRUE(FSway->Command("[con_id=" + std::to_string(FMain->Id) + "] kill"));

  // Back on the message, Return closes it, and the next keys reach the game. Events come in
  // order, so a game that had honoured the close request would be gone by then.
  ASSERT_TRUE(FSway->Command("[con_id=" + std::to_string(message->Id) + "] focus"))
      << "the message is gone; the game's output:\n"
      << FGame->Output();
  FSway->Keys({"-k", "Return"});
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !Message(); }))
      << "Return did not close the message";
  ASSERT_TRUE(FGame->Running()) << "the close request ended the game:\n" << FGame->Output();
  ASSERT_NO_FATAL_FAILURE(WaitForKeyboard());
  ASSERT_NO_FATAL_FAILURE(WaitForPicture());
  ASSERT_NO_FATAL_FAILURE(Deal());

  // With no message open, a close request ends the game.
  ASSERT_TRUE(FSway->Command("[con_id=" + std::to_string(FMain->Id) + "] kill"));
  EXPECT_EQ(FGame->WaitForExit(ExitTimeout), 0) << FGame->Output();
}

// The session ends while the end message is open, as at a logout: the game's score is in the
// table, once.
TEST_P(OnSway, TheScoreEntersWhenTheSessionEndsWhileTheEndMessageIsOpen) {
  constexpr int PointsPerBlockWithFiveColours = 30;
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(WaitForKeyboard());
  ASSERT_NO_FATAL_FAILURE(WaitForPicture());
  ASSERT_NO_FATAL_FAILURE(Deal());
  ASSERT_NO_FATAL_FAILURE(Arrow(ArrowKey::Left, {0, 0}));
  ASSERT_TRUE(PlayToTheEnd()) << "no end message; the board:\n" << ToText(FBoard);
  const int score = PointsPerBlockWithFiveColours * (CellCount - BlockCount(FBoard));
  FSway->EndCompositor();
  EXPECT_NE(FGame->WaitForExit(ExitTimeout), 0) << FGame->Output();
  EXPECT_EQ(ReadFileBytes(FSway->ProgramFolder() / "plinkar.hs"), TableAfterEntries({score}))
      << "score " << score << "; the game said:\n"
      << FGame->Output();
}

INSTANTIATE_TEST_SUITE_P(Platforms, OnSway, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Native" : "XWayland";
                         });

// The game's output and exit code when it starts with no compositor to be had: the named
// Wayland socket is dead, and `extra` says what else it finds.
int StartWithDeadSocket(const std::vector<std::string>& extra, std::string& output) {
  TemporaryFolder folder;
  const fs::path log = folder.Path() / "output.log";
  std::vector<std::string> arguments = {"env",
                                        "-i",
                                        "PATH=/usr/bin:/bin",
                                        "XDG_RUNTIME_DIR=" + folder.Path().string(),
                                        "WAYLAND_DISPLAY=wayland-dead",
                                        "SDL_AUDIODRIVER=dummy"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(PLINKAR_PROGRAM);
  const int code = RunToEnd({arguments, "/", log, {}, {}}, ExitTimeout);
  output = ReadFileBytes(log);
  return code;
}

// It says in one line what it tried, and ends with status 1.
TEST(WaylandStart, DeadSocketAloneGivesOneLineAndStatusOne) {
  std::string output;
  EXPECT_EQ(StartWithDeadSocket({}, output), 1) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find("\"wayland-dead\""), std::string::npos) << output;
  EXPECT_NE(output.find("no display is set"), std::string::npos) << output;
}

TEST(WaylandStart, DeadSocketAndDeadXDisplayGiveOneLineAndStatusOne) {
  // No X server has a display number this high, so its socket is never there.
  const std::string display = ":2147483000";
  std::string output;
  EXPECT_EQ(StartWithDeadSocket({"DISPLAY=" + display}, output), 1) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find("\"wayland-dead\""), std::string::npos) << output;
  EXPECT_NE(output.find("\"" + display + "\""), std::string::npos) << output;
}

}  // namespace
