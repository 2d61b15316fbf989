// Peak resident memory and first frame of the real program as each Wayland desktop starts it
// by default (its socket and its X server both named), beside the same program on a plain
// Xvfb, and beside a bare Qt window on the same desktop:
//
//   build/bench/bench_wayland_footprint QT_FLOOR PROGRAM... [runs]
//
// Needs root: the programs run as an unprivileged user of their own (tests/harness/
// UserSession.h) on a private headless sway, and on mutter, kwin and Weston nested in Xvfb. Each
// run starts a fresh desktop, starts the game there once unmeasured, then waits for the main window
// as the desktop shows it and then for the painting that follows, ends the program and takes the
// kernel's high-water mark of its resident set from its end (ru_maxrss). The first frame is the
// time from the exec to the moment the desktop shows the window; the bare Qt window is started on
// the platform the game chose, so both go the same way to the screen.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "tests/harness/KwinDesktop.h"
#include "tests/harness/MutterDesktop.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/StillPicture.h"
#include "tests/harness/SwayDesktop.h"
#include "tests/harness/WestonDesktop.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int DefaultRuns = 3;
constexpr auto WindowTimeout = 30s;
constexpr double RssTargetRatio = 1.15;        // of the game's own peak on Xvfb
constexpr double FirstFrameTargetRatio = 1.3;  // of the bare Qt window's on the same desktop

struct Figures {
  double PeakMiB = 0;
  double FirstFrameMs = 0;
  Platform On = Platform::Wayland;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The program's figures once its main window shows on `screen` and stands still, the painting
// that follows the first map done: the program is then ended, as the peak is the most it held
// in its whole run, which its parent learns as it reaps it.
Figures ShownAndEnded(GameScreen& screen, ChildProcess& program) {
  std::optional<DesktopWindow> main;
  if (!WaitUntil(WindowTimeout, [&] { return (main = screen.MainWindowOf(program)).has_value(); }))
    throw std::runtime_error("no window:\n" + program.Output());
  const auto shown = std::chrono::steady_clock::now();
  const Platform on = main->On;
  const auto picture = [&]() -> std::optional<Grab> {
    if (!(main = screen.MainWindowOf(program))) return std::nullopt;
    return screen.GrabArea(main->Content);
  };
  if (!WaitForStillPicture(WindowTimeout, picture))
    throw std::runtime_error("the window did not stand still:\n" + program.Output());
  program.Stop(WindowTimeout);
  return {program.Usage()->PeakRssMiB, Milliseconds(shown - program.ExecTime()), on};
}

Figures OnXvfb(const char* program) {
  XDesktop desktop(XDesktop::Manager::Bare, XDesktop::RunByTheTest{});
  TemporaryFolder folder;
  const fs::path copy = CopyProgram(program, folder.Path() / "app");
  ChildProcess game(desktop.ProgramOptions(copy, folder.Path() / "game.log"));
  return ShownAndEnded(desktop.Screen(), game);
}

Figures OnDesktop(Desktop& desktop, const std::vector<std::string>& set) {
  const std::unique_ptr<ChildProcess> program = desktop.StartProgram(Displays::Both, set);
  return ShownAndEnded(desktop.Screen(), *program);
}

// A desktop session has run clients of its own before a player starts the game, so the work a
// fresh desktop does for its first client (its X window manager taking up XWayland, say)
// belongs to neither program measured: the game is started once unmeasured first.
void WarmUp(Desktop& desktop) {
  const std::unique_ptr<ChildProcess> game = desktop.StartProgram(Displays::Both);
  if (!WaitUntil(WindowTimeout, [&] { return desktop.Screen().MainWindowOf(*game).has_value(); }))
    throw std::runtime_error("no window to warm the desktop up with:\n" + game->Output());
  game->Stop(WindowTimeout);
}

struct DesktopKind {
  const char* Name;
  std::function<std::unique_ptr<Desktop>()> Make;
  // The targets hold for the desktops most players run; Weston's figures show beside theirs.
  bool Targeted;
};

const DesktopKind Desktops[] = {
    {"sway", [] { return std::make_unique<SwayDesktop>(true); }, true},
    {"mutter", [] { return std::make_unique<MutterDesktop>(); }, true},
    {"kwin", [] { return std::make_unique<KwinDesktop>(); }, true},
    {"weston", [] { return std::make_unique<WestonDesktop>(); }, false},
};

const char* Verdict(bool met, bool targeted) {
  if (!targeted) return met ? "within, not held to it" : "beyond, not held to it";
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QT_FLOOR PROGRAM... [runs]\n", argv[0]);
    return 2;
  }
  std::vector<const char*> programs(argv + 2, argv + argc);
  int runs = DefaultRuns;
  if (programs.size() > 1 && std::atoi(programs.back()) > 0) {
    runs = std::atoi(programs.back());
    programs.pop_back();
  }
  bool allMet = true;
  try {
    for (const char* program : programs) {
      std::vector<double> own;
      for (int i = 0; i < runs; ++i) own.push_back(OnXvfb(program).PeakMiB);
      const double xvfb = Median(own);
      std::printf("%s\n  Xvfb     peak RSS median %.1f MiB\n", program, xvfb);
      for (const DesktopKind& kind : Desktops) {
        std::vector<double> peaks, frames, floors;
        Platform on = Platform::Wayland;
        for (int i = 0; i < runs; ++i) {
          const std::unique_ptr<Desktop> desktop = kind.Make();
          desktop->Session().CopyProgram(program);
          WarmUp(*desktop);
          const Figures game = OnDesktop(*desktop, {});
          on = game.On;
          desktop->Session().CopyProgram(argv[1], Sounds::Absent);
          const Figures floor = OnDesktop(
              *desktop, {on == Platform::X ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=wayland"});
          peaks.push_back(game.PeakMiB);
          frames.push_back(game.FirstFrameMs);
          floors.push_back(floor.FirstFrameMs);
        }
        const double peak = Median(peaks), frame = Median(frames), floor = Median(floors);
        const bool rssMet = peak <= RssTargetRatio * xvfb;
        const bool frameMet = frame <= FirstFrameTargetRatio * floor;
        if (kind.Targeted) allMet = allMet && rssMet && frameMet;
        std::printf(
            "  %-8s %s: peak RSS median %.1f MiB (%.2f of Xvfb, target %.2f: %s); first frame "
            "median %.0f ms, bare Qt window %.0f ms (%.2f, target %.2f: %s); %d runs\n",
            kind.Name, on == Platform::X ? "through XWayland" : "natively", peak, peak / xvfb,
            RssTargetRatio, Verdict(rssMet, kind.Targeted), frame, floor, frame / floor,
            FirstFrameTargetRatio, Verdict(frameMet, kind.Targeted), runs);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return allMet ? 0 : 1;
}
