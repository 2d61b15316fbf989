// The real program's command line: --help and --version answer and end, with a display or
// without one; anything else the game does not know ends it with one line and status 2 before
// it shows a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/harness/ScreenTest.h"
#include "tests/harness/ScreenWaits.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

// Counts the windows mapped on the root window of an X server while it watches.
class MapWatch {
 public:
  explicit MapWatch(const XServer& x) : FDisplay(XOpenDisplay(x.DisplayName().c_str())) {
    if (!FDisplay) throw std::runtime_error("cannot watch " + x.DisplayName());
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
    XSync(FDisplay, False);
  }
  ~MapWatch() { XCloseDisplay(FDisplay); }
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  int MappedSoFar() {
    XSync(FDisplay, False);
    while (XPending(FDisplay)) {
      XEvent event;
      XNextEvent(FDisplay, &event);
      FMapped += event.type == MapNotify;
    }
    return FMapped;
  }

 private:
  Display* FDisplay;
  int FMapped = 0;
};

struct Answer {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Starts;  // what the output starts with
  std::string Holds;   // and what it holds besides
};
void PrintTo(const Answer& answer, std::ostream* out) {
  *out << answer.Name;
}

// The program run to its end, with a display or without one.
class ProgramRun : public ScreenTest {
 protected:
  // The program run to its end with the arguments, on the display given or on none.
  int Run(const fs::path& program, const std::vector<std::string>& arguments,
          const std::string& display) {
    const fs::path runtime = Folder() / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    ChildOptions options{{program.string()},
                         "/",
                         Folder() / "run.log",
                         {"XDG_RUNTIME_DIR=" + runtime.string()},
                         {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}};
    options.Arguments.insert(options.Arguments.end(), arguments.begin(), arguments.end());
    if (!display.empty()) options.Set.push_back("DISPLAY=" + display);
    FRun = std::make_unique<ChildProcess>(options);
    return FRun->WaitForExit(ExitTimeout);
  }
  std::string Output() const { return FRun->Output(); }

 private:
  std::unique_ptr<ChildProcess> FRun;
};

class CommandLine : public ProgramRun, public ::testing::WithParamInterface<Answer> {};

// A copy renamed still calls itself Plinkar.
TEST_P(CommandLine, AnswersAndEndsWithoutADisplay) {
  const fs::path renamed = CopyProgram(PLINKAR_PROGRAM, Folder() / "renamed", "spel");
  for (const fs::path& program : {PlaceProgram(), renamed}) {
    SCOPED_TRACE("the program file " + program.string());
    ASSERT_EQ(Run(program, GetParam().Arguments, ""), 0) << Output();
    EXPECT_TRUE(Output().starts_with(GetParam().Starts)) << Output();
    EXPECT_NE(Output().find(GetParam().Holds), std::string::npos) << Output();
  }
}

TEST_P(CommandLine, AnswersAndEndsWithoutAWindowOnADisplay) {
  XDesktop desktop(XDesktop::Manager::Bare, XDesktop::RunByTheTest{});
  MapWatch maps(desktop.X());
  ASSERT_EQ(Run(PlaceProgram(), GetParam().Arguments, desktop.X().DisplayName()), 0) << Output();
  EXPECT_TRUE(Output().starts_with(GetParam().Starts)) << Output();
  EXPECT_EQ(maps.MappedSoFar(), 0);
}

const std::string Version = "Plinkar " PLINKAR_VERSION "\n";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(Answer{"help", {"--help"}, "Usage: Plinkar [options]\n", "--shapes"},
                      Answer{"h", {"-h"}, "Usage: Plinkar [options]\n", "--version"},
                      Answer{"help_with_toolkit_options",
                             {"-platform", "xcb", "-style", "fusion", "--help"},
                             "Usage: Plinkar [options]\n",
                             "--shapes"},
                      Answer{"version", {"--version"}, Version, Version},
                      Answer{"v", {"-v"}, Version, Version}),
    [](const auto& info) { return info.param.Name; });

struct Wrong {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Names;  // what the line names
};
void PrintTo(const Wrong& wrong, std::ostream* out) {
  *out << wrong.Name;
}

class WrongArguments : public ProgramRun, public ::testing::WithParamInterface<Wrong> {};

// Told before the toolkit looks for a display: the same line and status without one.
TEST_P(WrongArguments, EndTheProgramWithOneLineAndStatusTwoWithoutADisplay) {
  ASSERT_EQ(Run(PlaceProgram(), GetParam().Arguments, ""), 2) << Output();
  const std::string output = Output();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_TRUE(output.starts_with("Plinkar: ")) << output;
  EXPECT_NE(output.find(GetParam().Names), std::string::npos) << output;
}

TEST_P(WrongArguments, EndTheProgramWithOneLineAndStatusTwoBeforeAnyWindow) {
  XDesktop desktop(XDesktop::Manager::Bare, XDesktop::RunByTheTest{});
  MapWatch maps(desktop.X());
  const fs::path runtime = Folder() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  ChildOptions options = desktop.ProgramOptions(PlaceProgram(), Folder() / "run.log");
  options.Set.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  options.Arguments.insert(options.Arguments.end(), GetParam().Arguments.begin(),
                           GetParam().Arguments.end());
  ChildProcess run(options);
  ASSERT_EQ(run.WaitForExit(ExitTimeout), 2) << run.Output();
  const std::string output = run.Output();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_TRUE(output.starts_with("Plinkar: ")) << output;
  EXPECT_NE(output.find(GetParam().Names), std::string::npos) << output;
  EXPECT_EQ(maps.MappedSoFar(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongArguments,
    ::testing::Values(
        Wrong{"unknown_option", {"--colours"}, "colours"},
        Wrong{"unknown_after_shapes", {"--shapes", "-x"}, "x"},
        Wrong{"value_for_shapes", {"--shapes=yes"}, "shapes"},
        Wrong{"stray_argument", {"board.txt"}, "board.txt"},
        Wrong{"stray_after_a_toolkit_option", {"-style", "fusion", "board.txt"}, "board.txt"},
        Wrong{"help_all", {"--help-all"}, "help-all"},
        Wrong{"toolkit_option_without_its_value", {"--shapes", "-platform"}, "-platform"},
        Wrong{"toolkit_option_unknown_to_it", {"-platformx", "xcb"}, "platformx"},
        Wrong{"joined_value_the_toolkit_takes_apart", {"-platform=xcb"}, "platform"}),
    [](const auto& info) { return info.param.Name; });

// The toolkit's own options and their values are the toolkit's, in either of the ways it reads
// them, also beside the game's own: the game starts.
struct ToolkitCase {
  const char* Name;
  std::vector<std::string> Arguments;
};
void PrintTo(const ToolkitCase& c, std::ostream* out) {
  *out << c.Name;
}

class ToolkitOptions : public ScreenTest, public ::testing::WithParamInterface<ToolkitCase> {};

TEST_P(ToolkitOptions, AreLeftToTheToolkit) {
  ASSERT_NO_FATAL_FAILURE(Start({.Arguments = GetParam().Arguments}));
  EXPECT_EQ(Close(), 0) << Program().Output();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ToolkitOptions,
    ::testing::Values(
        ToolkitCase{"platform_beside_shapes", {"-platform", "xcb", "--shapes"}},
        ToolkitCase{"two_dashes_and_a_title", {"--platform", "xcb", "-qwindowtitle", "a title"}},
        ToolkitCase{"style_joined_and_apart",
                    {"-style=fusion", "-stylesheet", "/dev/null", "-reverse", "-widgetcount"}},
        ToolkitCase{"geometry", {"-qwindowgeometry", "640x434+0+0", "-geometry", "640x434+0+0"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without a display the line names the one the command line asked for, before the one DISPLAY
// names.
TEST_F(ProgramRun, TheNoDisplayLineNamesTheDisplayAskedFor) {
  // No X server has a display number this high, so its socket is never there.
  const std::string asked = ":2147483000";
  for (const std::string& display : {std::string(), std::string(":2147483001")}) {
    SCOPED_TRACE("DISPLAY=" + display);
    ASSERT_EQ(Run(PlaceProgram(), {"-display", asked}, display), 1) << Output();
    const std::string output = Output();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("\"" + asked + "\""), std::string::npos) << output;
    EXPECT_EQ(output.find("2147483001"), std::string::npos) << output;
  }
}

}  // namespace
