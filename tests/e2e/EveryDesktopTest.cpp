// The real program on every desktop, as an unprivileged user's client: a private X server,
// bare and under a window manager, a private headless sway, natively and through its
// XWayland, and the compositors of the desktop sessions players run. Needs root.

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>

#include "tests/e2e/EndingSignalWays.h"
#include "tests/harness/GameTest.h"
#include "tests/harness/KwinDesktop.h"
#include "tests/harness/MutterDesktop.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/StillPicture.h"
#include "tests/harness/SwayDesktop.h"
#include "tests/harness/WestonDesktop.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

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
constexpr int MovesToPlay = 3;
// A message that only now and then loses the keyboard must show it in one of these runs.
constexpr int MessageRuns = 5;
// What the OpenGL stack maps: a game whose title bars are drawn for it needs none of it.
constexpr const char* OpenGlLibraries[] = {"libEGL_mesa", "swrast_dri", "libLLVM",
                                           "libqt-plugin-wayland-egl"};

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

// Waits until `shows` holds and the screen stands still: the same picture before and after
// it, so the windows it read are where they stay, not where the desktop first put them.
bool WaitUntilSettled(GameScreen& screen, const std::function<bool()>& shows) {
  return WaitForStillPicture(StartTimeout,
                             [&]() -> std::optional<Grab> {
                               if (!shows()) return std::nullopt;
                               return screen.GrabScreen();
                             })
      .has_value();
}

// Letters differ from a title bar's own colour by more than this in brightness, also the grey
// ones of a window that is not active.
constexpr int InkContrast = 32;
// The soft edges of grey letters fade into the bar sooner than those of black ones: by up to
// two pixels at each end of a word, where a cut caption loses whole letters.
constexpr int SoftEdges = 2 * 2;
// Letters of one word stand closer together than this; buttons and icons farther off.
constexpr int LetterGap = 3;

int Brightness(Rgb24 p) {
  return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
}

// How wide the widest word on a title bar is: the caption, beside buttons and an icon that
// stand apart from it. A row's own colour is the one most of its pixels show: a bar may be
// shaded from top to bottom. Only the middle half of its rows counts, where letters are and
// the borders above and below are not.
int CaptionWidth(const Grab& bar) {
  const int top = bar.Height() / 4, bottom = bar.Height() * 3 / 4;
  std::vector<int> ground;
  for (int y = top; y < bottom; ++y) {
    std::map<Rgb24, int> counts;
    for (int x = 0; x < bar.Width(); ++x) ++counts[bar.At(x, y)];
    ground.push_back(
        Brightness(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                     return a.second < b.second;
                   })->first));
  }
  int widest = 0, start = -1, lastInk = -LetterGap - 2;
  for (int x = 0; x < bar.Width(); ++x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y)
      ink = std::abs(Brightness(bar.At(x, y)) - ground[y - top]) > InkContrast;
    if (!ink) continue;
    if (x - lastInk > LetterGap + 1) start = x;
    lastInk = x;
    widest = std::max(widest, x - start + 1);
  }
  return widest;
}

// One desktop of the list, and how the game is started on it.
struct DesktopCase {
  const char* Name;
  std::function<std::unique_ptr<Desktop>()> Make;
  Displays Given;
  std::vector<std::string> Set;  // what a player may set: a platform forced
  Platform Expected;             // where the game's windows must live
  bool ByDefault;                // started as a desktop session starts it, nothing forced
  // The desktop draws title bars on the windows and the test can tell where. A bare X server
  // has no one to draw them, so there is no caption to read on it. Weston's X window manager
  // draws them but tells no one how wide its frames are (no _NET_FRAME_EXTENTS), and puts a
  // message over the middle of the main window's bar, where its caption is.
  bool TitleBars;
};

const DesktopCase EveryDesktop[] = {
    {"XBare",
     [] { return std::make_unique<XDesktop>(XDesktop::Manager::Bare); },
     Displays::XOnly,
     {},
     Platform::X,
     true,
     false},
    {"XOpenbox",
     [] { return std::make_unique<XDesktop>(XDesktop::Manager::Openbox); },
     Displays::XOnly,
     {},
     Platform::X,
     true,
     true},
    {"SwayNative",
     [] { return std::make_unique<SwayDesktop>(false); },
     Displays::WaylandOnly,
     {},
     Platform::Wayland,
     true,
     true},
    {"SwayXWayland",
     [] { return std::make_unique<SwayDesktop>(true); },
     Displays::XOnly,
     {},
     Platform::X,
     true,
     true},
    {"SwayBoth",
     [] { return std::make_unique<SwayDesktop>(true); },
     Displays::Both,
     {},
     Platform::Wayland,
     true,
     true},
    {"MutterDefault",
     [] { return std::make_unique<MutterDesktop>(); },
     Displays::Both,
     {},
     Platform::X,
     true,
     true},
    {"MutterNative",
     [] { return std::make_unique<MutterDesktop>(); },
     Displays::Both,
     {"QT_QPA_PLATFORM=wayland"},
     Platform::Wayland,
     false,
     true},
    {"KwinDefault",
     [] { return std::make_unique<KwinDesktop>(); },
     Displays::Both,
     {},
     Platform::Wayland,
     true,
     true},
    {"KwinNative",
     [] { return std::make_unique<KwinDesktop>(); },
     Displays::Both,
     {"QT_QPA_PLATFORM=wayland"},
     Platform::Wayland,
     false,
     true},
    {"WestonDefault",
     [] { return std::make_unique<WestonDesktop>(); },
     Displays::Both,
     {},
     Platform::X,
     true,
     false},
    {"WestonNative",
     [] { return std::make_unique<WestonDesktop>(); },
     Displays::Both,
     {"QT_QPA_PLATFORM=wayland"},
     Platform::Wayland,
     false,
     true},
};

class OnEveryDesktop : public GameTest, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  OnEveryDesktop() : GameTest("runs the game as a user of its own") {}

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped()) return;
    FDesktop = &AddRun("game", GetParam().Make()).On();
    FDesktop->Session().CopyProgram(PLINKAR_PROGRAM);
  }

  // Starts the game as the case says and waits for its main window.
  void Start() {
    GameTest::Start(RunAt(0), FDesktop->StartProgram(GetParam().Given, GetParam().Set),
                    PlayBy::Keys);
  }

  ChildProcess& Program() { return RunAt(0).Program(); }
  ScreenGame& Game() { return RunAt(0).Game(); }
  std::optional<DesktopWindow> Message() { return FDesktop->Screen().MessageOf(Program()); }

  Desktop* FDesktop = nullptr;
};

TEST_P(OnEveryDesktop, StartsOnItsOwnPlatformNamedAfterItsMenuEntry) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const DesktopWindow& main = Game().MainWindow();
  ASSERT_EQ(main.On, GetParam().Expected);
  if (main.On == Platform::Wayland) {
    EXPECT_EQ(main.AppId, EntryName);
  } else {
    EXPECT_EQ(main.AppId, EntryWindowClass);
    std::string lowered = main.AppId;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
    EXPECT_EQ(lowered, EntryName);
  }
  ASSERT_TRUE(Game().WaitForPicture()) << "the board's picture does not show";
  // The desktop draws the title bars, so the game must not load the OpenGL stack for its own.
  if (GetParam().ByDefault) {
    const std::string maps = ReadFileBytes("/proc/" + std::to_string(Program().Pid()) + "/maps");
    for (const char* library : OpenGlLibraries)
      EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
  }
  EXPECT_EQ(FDesktop->ProgramOutput(Program()), "") << "the game printed warnings";
}

TEST_P(OnEveryDesktop, DealsAndPlaysByKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Game().WaitForKeyboard()) << "the game's window has no keyboard";
  ASSERT_TRUE(Game().WaitForPicture()) << "the board's picture does not show";
  ASSERT_EQ(Game().Deal(), "");
  for (int move = 0; move < MovesToPlay; ++move)
    ASSERT_EQ(Game().PlayMove(), "") << "move " << move;
}

// The message at start-up has the keyboard once the screen has settled, every time: Return
// closes it, and the game plays on.
TEST_P(OnEveryDesktop, StartUpErrorHasTheKeyboardEveryTime) {
  // A folder where the high-score file should be cannot be read: the game says so at start.
  fs::create_directory(FDesktop->Session().ProgramFolder() / "plinkar.hs");
  for (int run = 0; run < MessageRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitUntilSettled(FDesktop->Screen(), [&] {
      const std::optional<DesktopWindow> message = Message();
      return message && message->Focused && Painted(FDesktop->Screen().GrabArea(message->Content));
    })) << "the error message does not come up with the keyboard";
    FDesktop->Screen().PressKey("Return");
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !Message(); }))
        << "Return did not close the message";
    ASSERT_TRUE(Game().WaitForKeyboard()) << "the game's window has no keyboard";
    ASSERT_TRUE(Game().WaitForPicture()) << "the board's picture does not show";
    ASSERT_EQ(Game().Deal(), "");
    ASSERT_EQ(Game().PlayMove(), "");
    Program().Stop(ExitTimeout);
  }
}

// The desktops of the list that draw title bars.
std::vector<DesktopCase> WithTitleBars() {
  std::vector<DesktopCase> cases;
  std::copy_if(std::begin(EveryDesktop), std::end(EveryDesktop), std::back_inserter(cases),
               [](const DesktopCase& desktop) { return desktop.TitleBars; });
  return cases;
}

class OnEveryDesktopWithTitleBars : public OnEveryDesktop {};

// The message's caption, the program's name, shows whole on its title bar, as wide as on the
// main window's, whoever draws the bars.
TEST_P(OnEveryDesktopWithTitleBars, MessageCaptionReadsWhole) {
  fs::create_directory(FDesktop->Session().ProgramFolder() / "plinkar.hs");
  ASSERT_NO_FATAL_FAILURE(Start());
  // The main window may show after the message: its caption is read once it does.
  std::optional<DesktopWindow> message, main;
  ASSERT_TRUE(WaitUntilSettled(FDesktop->Screen(), [&] {
    message = Message();
    main = FDesktop->Screen().MainWindowOf(Program());
    return message && main && Painted(FDesktop->Screen().GrabArea(message->Content)) &&
           (!main->TitleBar || CaptionWidth(FDesktop->Screen().GrabArea(*main->TitleBar)) > 0);
  })) << "the error message or the main window's caption does not show";
  ASSERT_TRUE(message->TitleBar && main->TitleBar) << "the desktop draws no title bars";
  const Grab messageBar = FDesktop->Screen().GrabArea(*message->TitleBar);
  const Grab mainBar = FDesktop->Screen().GrabArea(*main->TitleBar);
  const int whole = CaptionWidth(mainBar);
  if (std::abs(CaptionWidth(messageBar) - whole) > SoftEdges) {
    messageBar.SavePpm(FDesktop->Session().WorkFolder() / "message-bar.ppm");
    mainBar.SavePpm(FDesktop->Session().WorkFolder() / "main-bar.ppm");
    ADD_FAILURE() << "the message's caption is " << CaptionWidth(messageBar)
                  << " pixels wide, the main window's " << whole;
  }
}

// A failure names the desktop.
void PrintTo(const DesktopCase& desktop, std::ostream* out) {
  *out << desktop.Name;
}

std::string NameOf(const ::testing::TestParamInfo<DesktopCase>& info) {
  return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEveryDesktop, ::testing::ValuesIn(EveryDesktop), NameOf);
INSTANTIATE_TEST_SUITE_P(Desktops, OnEveryDesktopWithTitleBars,
                         ::testing::ValuesIn(WithTitleBars()), NameOf);

// What sway alone lets a test do: focus a window and ask it to close, as its commands do; and
// end the session under the game. Natively or through sway's XWayland.
class SwayTest : public GameTest {
 protected:
  SwayTest() : GameTest("runs the game as a user of its own") {}
  virtual bool Native() const = 0;

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped()) return;
    AddRun("game", std::make_unique<SwayDesktop>(!Native()));
    Sway().Session().CopyProgram(PLINKAR_PROGRAM);
  }

  SwayDesktop& Sway() { return RunAt(0).DesktopAs<SwayDesktop>(); }
  ChildProcess& Program() { return RunAt(0).Program(); }
  ScreenGame& Game() { return RunAt(0).Game(); }

  std::optional<SwayWindow> Tree(const char* title) {
    return Sway().TreeWindowOf(Program().Pid(), title);
  }

  fs::path HighScoreFile() { return Sway().Session().ProgramFolder() / "plinkar.hs"; }

  // Starts the game and waits for its main window.
  void StartOnSway() {
    GameTest::Start(RunAt(0),
                    Sway().StartProgram(Native() ? Displays::WaylandOnly : Displays::XOnly),
                    PlayBy::Keys);
  }

  // Starts the game and deals by keyboard.
  void StartAndDeal() {
    ASSERT_NO_FATAL_FAILURE(StartOnSway());
    ASSERT_TRUE(Game().WaitForKeyboard()) << "the game's window has no keyboard";
    ASSERT_TRUE(Game().WaitForPicture()) << "the board's picture does not show";
    ASSERT_EQ(Game().Deal(), "");
  }

  // Plays to the end message; the score the game ends with.
  int PlayToTheMessage(ScreenGame& game) {
    EXPECT_EQ(game.PlayToTheEnd(), "");
    EXPECT_TRUE(WaitUntil(StepTimeout, [&] { return Tree(MessageTitle).has_value(); }))
        << "no end message; the board:\n"
        << ToText(game.Board());
    return PointsPerBlock(DesignColourCount) * (CellCount - BlockCount(game.Board()));
  }
};

class OnSway : public SwayTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Native() const override { return GetParam(); }
};

TEST_P(OnSway, StartUpErrorKeepsTheGameWaitingUntilAnswered) {
  fs::create_directory(HighScoreFile());
  ASSERT_NO_FATAL_FAILURE(StartOnSway());
  ScreenGame& game = Game();
  const std::optional<SwayWindow> main = Tree(MainTitle);
  ASSERT_TRUE(main);
  // The message as it shows once it has the keyboard and its picture has settled.
  std::optional<SwayWindow> message;
  ASSERT_TRUE(WaitUntilSettled(Sway().Screen(), [&] {
    message = Tree(MessageTitle);
    return message && message->Focused && Painted(Sway().Screen().GrabArea(message->Content));
  })) << "the error message does not come up with the keyboard";
  const Grab shown = Sway().Screen().GrabArea(message->Content);

  // The game's window gets the focus. Natively the message takes it back; through XWayland the
  // game's window keeps it (sway does not grant the toolkit's request to activate the message).
  // The message stays in front of it, as it was, either way.
  ASSERT_TRUE(Sway().Command("[con_id=" + std::to_string(main->Id) + "] focus"));
  if (!Native()) {
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
      const std::optional<SwayWindow> now = Tree(MainTitle);
      return now && now->Focused;
    }));
  }
  std::optional<Grab> now;
  const bool visible = WaitUntil(StepTimeout, [&] {
    message = Tree(MessageTitle);
    if (!message || (Native() && !message->Focused)) return false;
    now = Sway().Screen().GrabArea(message->Content);
    return now == shown;
  });
  if (!visible && now) {
    shown.SavePpm(Sway().Session().WorkFolder() / "message-before.ppm");
    now->SavePpm(Sway().Session().WorkFolder() / "message-after.ppm");
  }
  ASSERT_TRUE(visible) << "the message is hidden or gone, or natively without the keyboard, after "
                          "the game's window was focused";

  // A close request on the game's window waits for the message: it is not carried out.
  ASSERT_TRUE(Sway().Command("[con_id=" + std::to_string(main->Id) + "] kill"));

  // Back on the message, Return closes it, and the next keys reach the game. Events come in
  // order, so a game that had honoured the close request would be gone by then.
  ASSERT_TRUE(Sway().Command("[con_id=" + std::to_string(message->Id) + "] focus"))
      << "the message is gone; the game's output:\n"
      << Program().Output();
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
    message = Tree(MessageTitle);
    return message && message->Focused;
  })) << "the message did not get the keyboard back";
  Sway().Keys({"-k", "Return"});
  ASSERT_TRUE(WaitUntil(StepTimeout, [&] { return !Tree(MessageTitle); }))
      << "Return did not close the message";
  ASSERT_TRUE(Program().Running()) << "the close request ended the game:\n" << Program().Output();
  ASSERT_TRUE(game.WaitForKeyboard()) << "the game's window has no keyboard";
  ASSERT_TRUE(game.WaitForPicture()) << "the board's picture does not show";
  ASSERT_EQ(game.Deal(), "");

  // With no message open, a close request ends the game.
  ASSERT_TRUE(Sway().Command("[con_id=" + std::to_string(main->Id) + "] kill"));
  EXPECT_EQ(Program().WaitForExit(ExitTimeout), 0) << Program().Output();
}

// The session ends while the end message is open, as at a logout: the game's score is in the
// table, once.
TEST_P(OnSway, TheScoreEntersWhenTheSessionEndsWhileTheEndMessageIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  const int score = PlayToTheMessage(Game());
  ASSERT_FALSE(HasFailure());
  Sway().EndCompositor();
  EXPECT_NE(Program().WaitForExit(ExitTimeout), 0) << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), TableAfterEntries({score}))
      << "score " << score << "; the game said:\n"
      << Program().Output();
}

INSTANTIATE_TEST_SUITE_P(Platforms, OnSway, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Native" : "XWayland";
                         });

// The signals of a session's end, alone and around the compositor's end, as the table of ways
// has them for every desktop.
class SignalOnSway : public SwayTest,
                     public ::testing::WithParamInterface<std::tuple<bool, SignalWay>> {
 protected:
  bool Native() const override { return std::get<0>(GetParam()); }
  const SignalWay& Way() const { return std::get<1>(GetParam()); }

  // A table below every score a game makes, so that any entry shows.
  void SetUp() override {
    SwayTest::SetUp();
    if (IsSkipped()) return;
    Sway().Session().User().WriteFile(HighScoreFile(), LowTable);
  }

  int TakeTheWay() {
    TakeWay(Way(), Program().Pid(), [&] { Sway().EndCompositor(); });
    return Program().WaitForExit(ExitTimeout);
  }
};

TEST_P(SignalOnSway, WhileTheEndMessageIsOpenEntersTheScoreOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  const int score = PlayToTheMessage(Game());
  ASSERT_FALSE(HasFailure());
  const int code = TakeTheWay();
  EXPECT_TRUE(ExitCodesOf(Way()).contains(code)) << "exit code " << code << "\n"
                                                 << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTableAfterEntry(score)) << "score " << score;
}

TEST_P(SignalOnSway, DuringAGameEntersNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAndDeal());
  ASSERT_EQ(Game().PlayMove(), "");
  const int code = TakeTheWay();
  EXPECT_TRUE(ExitCodesOf(Way()).contains(code)) << "exit code " << code << "\n"
                                                 << Program().Output();
  EXPECT_EQ(ReadFileBytes(HighScoreFile()), LowTable);
}

INSTANTIATE_TEST_SUITE_P(Ways, SignalOnSway,
                         ::testing::Combine(::testing::Values(true, false),
                                            ::testing::ValuesIn(SignalWays)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Native" : "XWayland") +
                                  std::get<1>(info.param).Name;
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
