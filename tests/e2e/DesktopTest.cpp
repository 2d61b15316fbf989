// The game's windows as a desktop shows them, on a bare X server and under a real window
// manager: the window and its dialogs centred as the player sees them, frame and all; the end
// message on one line under a caption that can be read; the keyboard back in the game after a
// message; the names a task bar goes by; and the program's end when its window is destroyed
// or when there is no display at all.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WindowManager.h"
#include "tests/harness/XSession.h"
#include "tests/support/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

constexpr const char* Caption = " Plinkar";
// The program file is copied under this name: its title, which captions the messages and
// names the window to a task bar, is the name up to its first '.', its letters after the first
// in lower case.
constexpr const char* ProgramFileName = "PLINKAR.game";
constexpr const char* ProgramTitle = "Plinkar";
constexpr int CaptionRoom = 150;
// Inside the side panel.
constexpr Rect SoundCheckBox{56, 324, 61, 17};

enum class Desktop { Bare, WindowManager };

std::string NameOf(const ::testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareX" : "Openbox";
}

// Within a pixel of the middle of the screen, both ways.
bool Centred(const WindowGeometry& g) {
  return std::abs(2 * g.X + g.Width - XSession::ScreenWidth) <= 2 &&
         std::abs(2 * g.Y + g.Height - XSession::ScreenHeight) <= 2;
}

std::string Describe(const WindowGeometry& g) {
  return std::to_string(g.Width) + "x" + std::to_string(g.Height) + " at " + std::to_string(g.X) +
         "," + std::to_string(g.Y);
}

// Dark grey or black, as letters are; the red of an error icon is not.
bool IsInk(Rgb24 p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r + g + b < 3 * 0x60 && std::max({r, g, b}) - std::min({r, g, b}) < 0x40;
}

// The rows of a grab that hold dark pixels, as runs of neighbouring rows: lines of text, and
// the dark edges of a button.
std::vector<std::pair<int, int>> InkBands(const Grab& grab) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < grab.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < grab.Width() && !ink; ++x) ink = IsInk(grab.At(x, y));
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1)
      bands.back().second = y;
    else
      bands.emplace_back(y, y);
  }
  return bands;
}

// The text of a message stands in the upper half of its window, above the button.
int TextLines(const Grab& dialog) {
  int lines = 0;
  for (const auto& [top, bottom] : InkBands(dialog))
    if (bottom < dialog.Height() / 2) ++lines;
  return lines;
}

int NearWhite(const Grab& grab) {
  int count = 0;
  for (int y = 0; y < grab.Height(); ++y)
    for (int x = 0; x < grab.Width(); ++x)
      if ((grab.At(x, y) & 0xE0E0E0) == 0xE0E0E0) ++count;
  return count;
}

class OnDesktop : public ::testing::TestWithParam<Desktop> {
 protected:
  OnDesktop()
      : FManager(GetParam() == Desktop::WindowManager ? std::make_unique<WindowManager>(FX)
                                                      : nullptr),
        FRun(PLINKAR_PROGRAM, FX.DisplayName(), ProgramFileName) {}

  void SetUp() override {
    WaitUntil(StartTimeout, [this] {
      FWindow = FX.FindClient(Caption);
      return FWindow || !FRun.Running();
    });
    ASSERT_TRUE(FWindow) << "no game window; the program " << (FRun.Running() ? "runs" : "ended")
                         << "; its output:\n"
                         << FRun.Output();
    if (Managed()) {
      ASSERT_TRUE(WaitUntil(StartTimeout, [this] { return FX.FrameOf(*FWindow).has_value(); }))
          << "the window manager drew no frame around the window";
    }
  }

  void TearDown() override {
    if (!HasFailure()) return;
    try {
      FX.GrabScreen().SavePpm(FRun.WorkFolder() / "screen.ppm");
    } catch (const std::exception&) {
    }
    FRun.KeepFolder();
    std::cerr << "Left for inspection: " << FRun.WorkFolder() << "\nProgram output:\n"
              << FRun.Output() << '\n';
  }

  bool Managed() const { return GetParam() == Desktop::WindowManager; }

  // Waits for the window to stand in the middle of the screen as the player sees it, and
  // says where it stands.
  WindowGeometry WaitUntilCentred(Window window) const {
    WindowGeometry framed;
    WaitUntil(StepTimeout, [&] {
      framed = FX.FramedGeometryOf(window);
      return Centred(framed);
    });
    return framed;
  }

  WindowGeometry Client() const { return FX.GeometryOf(*FWindow); }

  Grab GrabBoard() const {
    return FX.GrabArea(*FWindow, BoardPanel.Left, BoardPanel.Top, BoardPanel.Width,
                       BoardPanel.Height);
  }

  Grab GrabSoundCheckBox() const {
    return FX.GrabArea(*FWindow, SidePanel.Left + SoundCheckBox.Left,
                       SidePanel.Top + SoundCheckBox.Top, SoundCheckBox.Width,
                       SoundCheckBox.Height);
  }

  void ClickInSidePanel(int x, int y) {
    const WindowGeometry g = Client();
    FX.Click(g.X + SidePanel.Left + x, g.Y + SidePanel.Top + y);
  }

  std::optional<Window> FindMessage() const { return FX.FindClient(ProgramTitle, *FWindow); }

  // The board once activation has hidden every cell and the photograph shows.
  Grab WaitForPicture() const {
    std::optional<Grab> board;
    WaitUntil(StartTimeout, [&] {
      board = GrabBoard();
      return DistinctCentres(*board) >= PictureColoursAtLeast;
    });
    return *board;
  }

  // Nine colours typed into the spinner, which keeps the focus; a deal; then the first move
  // found, again and again, until the end message opens. `board` is what the game left.
  Window PlayToTheEnd(const Grab& picture, Cells& board) {
    ClickInSidePanel(ColourSpinner.Left + 12, ColourSpinner.Top + ColourSpinner.Height / 2);
    FX.PressKey(XK_a, XK_Control_L);
    FX.PressKey(XK_9);
    ClickInSidePanel(StartButton.Left + StartButton.Width / 2,
                     StartButton.Top + StartButton.Height / 2);
    EXPECT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            board = ReadCells(GrabBoard(), picture);
                            return BlockCount(board) == CellCount;
                          }))
        << "START GAME dealt no full board:\n"
        << ToText(board);
    for (int moves = 0; moves < MaxMoves; ++moves) {
      const std::optional<CellPosition> move = FindMove(board);
      if (!move) break;
      const Cells expected = AfterMove(board, *move);
      const int offset = moves % 2 == 0 ? -CellSize / 4 : CellSize / 4;
      const WindowGeometry g = Client();
      FX.Click(g.X + BoardPanel.Left + CellLeft(move->Column) + CellSize / 2 + offset,
               g.Y + BoardPanel.Top + CellTop(move->Row) + CellSize / 2 + offset);
      std::optional<Window> message;
      WaitUntil(StepTimeout, [&] {
        message = FindMessage();
        return message || ReadCells(GrabBoard(), picture) == expected;
      });
      board = expected;
      if (message) return *message;
    }
    std::optional<Window> message;
    WaitUntil(StepTimeout, [&] {
      message = FindMessage();
      return message.has_value();
    });
    if (!message) throw std::runtime_error("the game shows no end message:\n" + ToText(board));
    return *message;
  }

  // A message centred as the player sees it, its text on one line, wide enough for its caption.
  void ExpectReadable(Window message) const {
    const WindowGeometry framed = WaitUntilCentred(message);
    EXPECT_TRUE(Centred(framed)) << "the message stands at " << Describe(framed);
    const WindowGeometry box = FX.GeometryOf(message);
    // Judged once it is painted: two grabs in a row alike.
    std::optional<Grab> shot;
    int lines = -1;
    WaitUntil(StepTimeout, [&] {
      shot = FX.GrabArea(message, 0, 0, box.Width, box.Height);
      const int before = lines;
      lines = TextLines(*shot);
      return lines > 0 && lines == before;
    });
    EXPECT_EQ(TextLines(*shot), 1) << "the message is not one line of text";
    // Room for the seven letters of the caption in a bold title font (some 60 pixels) beside a
    // title bar's icon and three buttons (some 90).
    EXPECT_GE(framed.Width, CaptionRoom) << "the title bar cannot show the caption";
  }

  // The pointer stays off the game's window, so only the keyboard's focus can bring the keys
  // there; a click would hand it over.
  void CloseWithReturn(Window message) {
    FX.MovePointer(0, 0);
    ASSERT_TRUE(FX.WaitForKeyboard(message, StepTimeout)) << "the message has no keyboard";
    FX.PressKey(XK_Return);
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return FindMessage() != message; }))
        << "Return did not close the message";
  }

  // The game's window has the keyboard again; then Tab goes from the spinner, which had the
  // focus, to the sound check box, whose focus frame then shows.
  void ExpectTabReachesTheGame() {
    EXPECT_TRUE(FX.WaitForKeyboard(*FWindow, StepTimeout))
        << "the game's window did not get the keyboard back";
    const Grab unfocused = GrabSoundCheckBox();
    FX.PressKey(XK_Tab);
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
      return NearWhite(GrabSoundCheckBox()) > NearWhite(unfocused) + 8;
    })) << "Tab after the message did not reach the game";
  }

  XSession FX;
  std::unique_ptr<WindowManager> FManager;
  ProgramRun FRun;
  std::optional<Window> FWindow;
};

TEST_P(OnDesktop, ShowsTheWindowCentredWithItsFrame) {
  const WindowGeometry framed = WaitUntilCentred(*FWindow);
  EXPECT_TRUE(Centred(framed)) << Describe(framed);
  const WindowGeometry client = Client();
  EXPECT_EQ(client.Width, 632);
  EXPECT_EQ(client.Height, 407);
  if (Managed()) {
    EXPECT_GT(framed.Height, client.Height) << "no title bar above the window";
  } else {
    EXPECT_FALSE(FX.FrameOf(*FWindow)) << "a frame on a bare X server";
  }
}

// A task bar groups and names the window by its class and icon name, and finds the menu entry
// by the class; the caption is the window's own.
TEST_P(OnDesktop, NamesTheWindowForTheTaskBar) {
  EXPECT_EQ(FX.WindowName(*FWindow), Caption);
  EXPECT_EQ(FX.ClassOf(*FWindow),
            std::make_pair(std::string(ProgramFileName), std::string(ProgramTitle)));
  EXPECT_EQ(FX.IconNameOf(*FWindow), ProgramTitle);
}

TEST_P(OnDesktop, EndMessageReadsOnOneLineAndGivesTheKeyboardBack) {
  WaitUntilCentred(*FWindow);
  const Grab picture = WaitForPicture();
  Cells board;
  const Window message = PlayToTheEnd(picture, board);
  ExpectReadable(message);
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn(message));
  ExpectTabReachesTheGame();
  // Closing the message runs no activation again, which would hide every cell: the board stays
  // as the game left it.
  EXPECT_EQ(ToText(ReadCells(GrabBoard(), picture)), ToText(board));
}

// A high-score table that cannot be rewritten at the end of a game: the error display follows
// the end message, laid out the same way, and the keyboard comes back after it too.
TEST_P(OnDesktop, ErrorDisplayReadsOnOneLineAndGivesTheKeyboardBack) {
  WaitUntilCentred(*FWindow);
  const Grab picture = WaitForPicture();
  const fs::path table = FRun.ProgramFolder() / "plinkar.hs";
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(table); }));
  fs::remove(table);
  fs::create_directory(table);
  Cells board;
  const Window message = PlayToTheEnd(picture, board);
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn(message));
  std::optional<Window> error;
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    error = FindMessage();
    return error && *error != message;
  })) << "no error display after the end message";
  ExpectReadable(*error);
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn(*error));
  ExpectTabReachesTheGame();
}

// A tool that destroys the window instead of asking it to close: the game ends as on a close.
TEST_P(OnDesktop, EndsWhenItsWindowIsDestroyed) {
  WaitForPicture();
  FX.DestroyWindow(*FWindow);
  EXPECT_EQ(FRun.WaitForExit(ExitTimeout), 0) << FRun.Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), NameOf);

struct DisplayCase {
  const char* name;
  std::vector<std::string> set;
  std::vector<std::string> unset;
  const char* named;  // what the line must say of the display tried
};

class WithoutDisplay : public ::testing::TestWithParam<DisplayCase> {};

// One line that says what is wrong, and a plain failure status rather than an abort.
TEST_P(WithoutDisplay, SaysSoInOneLine) {
  TemporaryFolder folder;
  const fs::path output = folder.Path() / "output.log";
  std::vector<std::string> unset = GetParam().unset;
  unset.insert(unset.end(), {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
  const int status = RunToEnd(
      ChildOptions{{PLINKAR_PROGRAM}, folder.Path(), output, GetParam().set, unset}, ExitTimeout);
  const std::string said = ReadFileBytes(output);
  EXPECT_EQ(status, 1) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(said.ends_with("\n")) << said;
  EXPECT_NE(said.find("display"), std::string::npos) << said;
  EXPECT_NE(said.find(GetParam().named), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WithoutDisplay,
    ::testing::Values(DisplayCase{"NoServer", {"DISPLAY=:64999"}, {}, "\":64999\""},
                      DisplayCase{"Unset", {}, {"DISPLAY"}, "DISPLAY"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
