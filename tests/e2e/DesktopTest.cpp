// The game's windows as a desktop shows them, on a bare X server and under a real window
// manager: the window and its dialogs centred as the player sees them, frame and all; the end
// message on one line under a caption that can be read; the keyboard back in the game after a
// message; the names a task bar goes by; and the program's end when its window is destroyed
// or when there is no display at all.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/SkipUnlessRoot.h"
#include "tests/harness/StillPicture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WindowDesign.h"
#include "tools/FileBytes.h"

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

enum class Desktop { Bare, WindowManager };

std::string NameOf(const ::testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareX" : "Openbox";
}

// Within a pixel of the middle of the screen, both ways.
bool Centred(const WindowGeometry& g) {
  return std::abs(2 * g.X + g.Width - XServer::ScreenWidth) <= 2 &&
         std::abs(2 * g.Y + g.Height - XServer::ScreenHeight) <= 2;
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

class OnDesktop : public ScreenTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start({.FileName = ProgramFileName, .WindowManager = Managed()}));
    if (Managed()) {
      ASSERT_TRUE(WaitUntil(StartTimeout, [this] { return X().FrameOf(Main()).has_value(); }))
          << "the window manager drew no frame around the window";
    }
  }

  bool Managed() const { return GetParam() == Desktop::WindowManager; }
  Window Main() { return Game().MainWindow().XWindow; }

  // Waits for the window to stand in the middle of the screen as the player sees it, and
  // says where it stands.
  WindowGeometry WaitUntilCentred(Window window) {
    WindowGeometry framed;
    WaitUntil(StepTimeout, [&] {
      framed = X().FramedGeometryOf(window);
      return Centred(framed);
    });
    return framed;
  }

  // A message is closed, never minimised or maximised: it asks the window manager for a frame
  // with neither function nor button, and the window manager allows no maximising. (openbox
  // keeps minimising for every dialog whatever it asks, by design.)
  void ExpectOnlyACloseButton(Window message) {
    if (!Managed()) return;
    constexpr unsigned long AllFunctions = 1, Minimise = 1 << 3, Maximise = 1 << 4, Close = 1 << 5;
    constexpr unsigned long AllDecorations = 1, MinimiseButton = 1 << 5, MaximiseButton = 1 << 6;
    const XServer::MotifHints asked = X().MotifHintsOf(message);
    ASSERT_TRUE(asked.Functions && asked.Decorations) << "the message states no frame";
    EXPECT_EQ(*asked.Functions & (AllFunctions | Minimise | Maximise), 0u);
    EXPECT_NE(*asked.Functions & Close, 0u);
    EXPECT_EQ(*asked.Decorations & (AllDecorations | MinimiseButton | MaximiseButton), 0u);
    std::vector<std::string> actions;
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
      actions = X().AllowedActionsOf(message);
      return !actions.empty();
    })) << "the window manager set no allowed actions on the message";
    const auto allows = [&](const char* action) {
      return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    EXPECT_TRUE(allows("_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_VERT"));
  }

  // Nine colours typed into the spinner, which keeps the focus; a deal; then the first move
  // found, again and again, until the end message opens.
  Window PlayToTheEnd() {
    Game().TypeColourCount(9);
    if (std::string wrong = Game().Deal(); !wrong.empty()) throw std::runtime_error(wrong);
    if (std::string wrong = Game().PlayToTheEnd(); !wrong.empty()) throw std::runtime_error(wrong);
    return Game().EndMessage()->XWindow;
  }

  // A message centred as the player sees it, its text on one line, wide enough for its caption.
  void ExpectReadable(Window message) {
    const WindowGeometry framed = WaitUntilCentred(message);
    EXPECT_TRUE(Centred(framed)) << "the message stands at " << Describe(framed);
    const WindowGeometry box = X().GeometryOf(message);
    // Judged once it is painted and stands still.
    const std::optional<Grab> shot = WaitForStillPicture(
        StepTimeout, [&] { return X().GrabArea(message, 0, 0, box.Width, box.Height); },
        [](const Grab& painted) { return TextLines(painted) > 0; });
    ASSERT_TRUE(shot) << "the message never showed its text standing still";
    EXPECT_EQ(TextLines(*shot), 1) << "the message is not one line of text";
    // Room for the seven letters of the caption in a bold title font (some 60 pixels) beside a
    // title bar's icon and three buttons (some 90).
    EXPECT_GE(framed.Width, CaptionRoom) << "the title bar cannot show the caption";
  }

  // The pointer stays off the game's window, so only the keyboard's focus can bring the keys
  // there; a click would hand it over.
  void CloseWithReturn() {
    X().MovePointer(0, 0);
    ASSERT_EQ(Game().CloseMessage(), "");
  }

  // The game's window has the keyboard again; then Tab goes from the spinner, which had the
  // focus, to the sound check box, whose focus frame then shows.
  void ExpectTabReachesTheGame() {
    EXPECT_TRUE(X().WaitForKeyboard(Main(), StepTimeout))
        << "the game's window did not get the keyboard back";
    const Grab unfocused = Game().GrabSidePanel(SoundCheckBox);
    X().PressKey(XK_Tab);
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] {
      return NearWhite(Game().GrabSidePanel(SoundCheckBox)) > NearWhite(unfocused) + 8;
    })) << "Tab after the message did not reach the game";
  }
};

TEST_P(OnDesktop, ShowsTheWindowCentredWithItsFrame) {
  const WindowGeometry framed = WaitUntilCentred(Main());
  EXPECT_TRUE(Centred(framed)) << Describe(framed);
  const WindowGeometry client = Game().Geometry();
  EXPECT_EQ(client.Width, DesignWidth);
  EXPECT_EQ(client.Height, DesignHeight);
  if (Managed()) {
    EXPECT_GT(framed.Height, client.Height) << "no title bar above the window";
  } else {
    EXPECT_FALSE(X().FrameOf(Main())) << "a frame on a bare X server";
  }
}

// A task bar groups and names the window by its class and icon name, and finds the menu entry
// by the class; the caption is the window's own.
TEST_P(OnDesktop, NamesTheWindowForTheTaskBar) {
  EXPECT_EQ(X().WindowName(Main()), Caption);
  EXPECT_EQ(X().ClassOf(Main()),
            std::make_pair(std::string(ProgramFileName), std::string(ProgramTitle)));
  EXPECT_EQ(X().IconNameOf(Main()), ProgramTitle);
}

TEST_P(OnDesktop, EndMessageReadsOnOneLineAndGivesTheKeyboardBack) {
  WaitUntilCentred(Main());
  ASSERT_TRUE(Game().WaitForPicture());
  const Window message = PlayToTheEnd();
  ExpectReadable(message);
  ExpectOnlyACloseButton(message);
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn());
  ExpectTabReachesTheGame();
  // Closing the message runs no activation again, which would hide every cell: the board stays
  // as the game left it.
  EXPECT_EQ(ToText(Game().ReadBoard()), ToText(Game().Board()));
}

// A high-score table that cannot be rewritten at the end of a game: the error display follows
// the end message, laid out the same way, and the keyboard comes back after it too.
TEST_P(OnDesktop, ErrorDisplayReadsOnOneLineAndGivesTheKeyboardBack) {
  WaitUntilCentred(Main());
  ASSERT_TRUE(Game().WaitForPicture());
  const fs::path table = ProgramFolder() / "plinkar.hs";
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return fs::exists(table); }));
  fs::remove(table);
  fs::create_directory(table);
  const Window message = PlayToTheEnd();
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn());
  std::optional<DesktopWindow> error;
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    error = Game().FindMessage();
    return error && error->XWindow != message;
  })) << "no error display after the end message";
  ExpectReadable(error->XWindow);
  ExpectOnlyACloseButton(error->XWindow);
  ASSERT_NO_FATAL_FAILURE(CloseWithReturn());
  ExpectTabReachesTheGame();
}

// A tool that destroys the window instead of asking it to close: the game ends as on a close.
TEST_P(OnDesktop, EndsWhenItsWindowIsDestroyed) {
  Game().WaitForPicture();
  X().DestroyWindow(Main());
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 0) << Program().Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), NameOf);

struct DisplayCase {
  const char* name;
  std::vector<std::string> set;  // "{folder}" stands for a folder of the case's own
  std::vector<std::string> unset;
  const char* named;        // what the line must say of the window system tried
  const char* reason = "";  // the system's reason, which the line keeps
  // Run as a user other than the one who owns the folder, which only its owner may enter.
  bool asAnotherUser = false;
};

// The user nobody, who owns no file.
constexpr const char* Nobody = "65534";

std::string InFolder(std::string entry, const fs::path& folder) {
  const std::size_t at = entry.find("{folder}");
  if (at != std::string::npos) entry.replace(at, 8, folder.string());
  return entry;
}

class WithoutDisplay : public ::testing::TestWithParam<DisplayCase> {};

// One line that says what is wrong and why, and a plain failure status rather than an abort.
TEST_P(WithoutDisplay, SaysSoInOneLine) {
  const DisplayCase& c = GetParam();
  TemporaryFolder folder;
  const fs::path output = folder.Path() / "output.log";
  // A regular file where a socket should be.
  WriteFileBytes(folder.Path() / "not-a-socket", "no compositor here\n");
  fs::permissions(folder.Path(), fs::perms::owner_all);
  if (c.asAnotherUser) {
    SKIP_UNLESS_ROOT("runs the game as another user");
  }
  std::vector<std::string> set;
  for (const std::string& entry : c.set) set.push_back(InFolder(entry, folder.Path()));
  std::vector<std::string> unset = c.unset;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
    if (std::none_of(set.begin(), set.end(),
                     [&](const std::string& e) { return e.starts_with(std::string(name) + "="); }))
      unset.push_back(name);
  std::vector<std::string> arguments = {PLINKAR_PROGRAM};
  if (c.asAnotherUser)
    arguments.insert(arguments.begin(), {"setpriv", std::string("--reuid=") + Nobody,
                                         std::string("--regid=") + Nobody, "--clear-groups"});
  const int status = RunToEnd(ChildOptions{arguments, "/", output, set, unset}, ExitTimeout);
  const std::string said = ReadFileBytes(output);
  EXPECT_EQ(status, 1) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(said.ends_with("\n")) << said;
  EXPECT_TRUE(said.starts_with("Plinkar: cannot show the game: ")) << said;
  EXPECT_NE(said.find(InFolder(c.named, folder.Path())), std::string::npos) << said;
  EXPECT_NE(said.find(c.reason), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WithoutDisplay,
    ::testing::Values(DisplayCase{"NoServer", {"DISPLAY=:64999"}, {}, "the display \":64999\""},
                      DisplayCase{"Unset", {}, {"DISPLAY"}, "no display is set (DISPLAY is empty)"},
                      DisplayCase{
                          "RegularFileAsSocket",
                          {"WAYLAND_DISPLAY={folder}/not-a-socket"},
                          {"DISPLAY"},
                          "the Wayland display \"{folder}/not-a-socket\" could not be opened",
                          " (Connection refused), and no display is set"},
                      DisplayCase{"AnotherUsersRuntimeFolder",
                                  {"XDG_RUNTIME_DIR={folder}", "WAYLAND_DISPLAY=wayland-0"},
                                  {"DISPLAY"},
                                  "the Wayland display \"wayland-0\" could not be opened",
                                  " (Permission denied)",
                                  true},
                      DisplayCase{"UnknownWindowSystem",
                                  {"QT_QPA_PLATFORM=bogus"},
                                  {},
                                  "the window system \"bogus\" is not available (available: ",
                                  "xcb"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
