// Start-up and footprint of the real program on a private X server: the time from exec to the
// mapping of its window, the CPU it then uses while idle, and its peak resident memory.
//
//   build/bench/bench_startup build/bin/Plinkar [runs] [idle-seconds] [odd-table]
//   build/bench/bench_startup build/bench/bench_qt_floor    (the same for a bare Qt window)
//
// With an odd table (bench/OddTables.h) the program finds that odd file as its plinkar.hs.
//
// The program and its sounds are copied to a temporary folder and started from another current
// directory, as a player's installed copy would be. The program gets a session bus of its own,
// as on a desktop; no window manager runs.

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/CpuUse.h"
#include "bench/Median.h"
#include "bench/OddTables.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/MessageBus.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/WaitUntil.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int DefaultRuns = 7;
constexpr int DefaultIdleSeconds = 10;
constexpr auto MapTimeout = 30s;
constexpr auto ExitTimeout = 20s;
// The painting and activation that follow the map are start-up work, not idling: the second
// after the map is measured on its own.
constexpr auto SettleTime = 1s;
const char* const WindowCaption = " Plinkar";

constexpr double MapTargetMs = 60;
constexpr double RssTargetMiB = 40;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct RunResult {
  double MapMs = 0;
  double StartCpuMs = 0;   // CPU used from exec to the map, by the threads still running
  double SettleCpuMs = 0;  // CPU used in the second after the map
  double IdleCpuMs = 0;
  double IdlePreciseMs = 0;
  long IdleSwitches = 0;
  double TotalCpuMs = 0;  // user and system time of the whole run, all threads
  double PeakRssMiB = 0;
  int ExitCode = 0;
  bool ErrorShown = false;
};

class StartupBench {
 public:
  StartupBench(const fs::path& program, int idleSeconds, const std::string& oddTable)
      : FIdle(idleSeconds), FDisplay(XOpenDisplay(FDesktop.X().DisplayName().c_str())) {
    if (!FDisplay) Fail("cannot connect to " + FDesktop.X().DisplayName());
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
    XSync(FDisplay, False);

    // The sounds go along where there are any: the floor program has none.
    const Sounds sounds =
        fs::exists(program.parent_path() / CueFiles[0]) ? Sounds::Beside : Sounds::Absent;
    FProgram = CopyProgram(program, FFolder.Path() / "game", {}, sounds);
    if (!oddTable.empty()) PlaceOddTable(oddTable, FFolder.Path() / "game");
  }

  ~StartupBench() {
    FChild.reset();
    XCloseDisplay(FDisplay);
  }

  RunResult Run() {
    DrainEvents();
    ChildOptions options = FDesktop.ProgramOptions(FProgram, FFolder.Path() / "output.log");
    options.Set.push_back("DBUS_SESSION_BUS_ADDRESS=" + FBus.Address());
    FChild = std::make_unique<ChildProcess>(options);
    RunResult result;
    const Window window = WaitForMap(result.MapMs);
    const CpuUse atMap = ReadCpuUse(FChild->Pid());
    result.StartCpuMs = atMap.PreciseMs;

    // The settling and the idling are the windows measured, not waits.
    std::this_thread::sleep_for(SettleTime);
    const CpuUse settled = ReadCpuUse(FChild->Pid());
    result.SettleCpuMs = settled.PreciseMs - atMap.PreciseMs;
    std::this_thread::sleep_for(std::chrono::seconds(FIdle));
    const CpuUse idled = ReadCpuUse(FChild->Pid());
    result.IdleCpuMs = idled.TickMs - settled.TickMs;
    result.IdlePreciseMs = idled.PreciseMs - settled.PreciseMs;
    result.IdleSwitches = idled.ContextSwitches - settled.ContextSwitches;

    // An odd table may have brought up the error display; it closes first, as the player would.
    if (const std::optional<Window> error = FDesktop.X().FindTopLevel("Plinkar")) {
      result.ErrorShown = true;
      FDesktop.X().SendDeleteWindow(*error);
      if (!WaitUntil(ExitTimeout, [&] { return !FDesktop.X().FindTopLevel("Plinkar"); }))
        throw std::runtime_error("the error display did not close");
    }
    FDesktop.X().SendDeleteWindow(window);
    result.ExitCode = FChild->WaitForExit(ExitTimeout);
    const ResourceUse& used = *FChild->Usage();
    result.TotalCpuMs = Milliseconds(used.UserCpu + used.SystemCpu);
    result.PeakRssMiB = used.PeakRssMiB;
    return result;
  }

 private:
  void DrainEvents() {
    XSync(FDisplay, False);
    while (XPending(FDisplay)) {
      XEvent event;
      XNextEvent(FDisplay, &event);
    }
  }

  // The program's top-level window: the one with the game's caption, or the first one the
  // program maps when it names it otherwise.
  bool IsProgramWindow(Window window) {
    return FDesktop.X().WindowName(window) == WindowCaption ||
           FDesktop.X().ProcessOf(window) == FChild->Pid();
  }

  Window WaitForMap(double& mapMs) {
    const auto end = std::chrono::steady_clock::now() + MapTimeout;
    for (;;) {
      while (XPending(FDisplay)) {
        XEvent event;
        XNextEvent(FDisplay, &event);
        if (event.type != MapNotify) continue;
        const auto mapped = std::chrono::steady_clock::now();
        if (!IsProgramWindow(event.xmap.window)) continue;
        mapMs = Milliseconds(mapped - FChild->ExecTime());
        return event.xmap.window;
      }
      if (!FChild->Running())
        Fail("the program ended before mapping its window; its output:\n" + FChild->Output());
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) Fail("the program mapped no window; its output:\n" + FChild->Output());
      // Short polls, so the death of the program is seen without a signal handler.
      pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
      poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
  }

  XDesktop FDesktop{XDesktop::Manager::Bare, XDesktop::RunByTheTest{}};
  MessageBus FBus;
  int FIdle;
  Display* FDisplay;
  TemporaryFolder FFolder;
  fs::path FProgram;
  std::unique_ptr<ChildProcess> FChild;
};

template <class Field>
double MedianOf(const std::vector<RunResult>& runs, Field field) {
  std::vector<double> values;
  values.reserve(runs.size());
  for (const RunResult& r : runs) values.push_back(static_cast<double>(r.*field));
  return Median(values);
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [runs] [idle-seconds]\n", argv[0]);
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRuns;
  const int idleSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : DefaultIdleSeconds;
  const std::string oddTable = argc > 4 ? argv[4] : "";
  try {
    // Other work on the machine lengthens every figure but the memory; the load shows how much.
    std::printf("load average before: %s", ReadFileBytes("/proc/loadavg").c_str());
    if (!oddTable.empty()) std::printf("plinkar.hs: %s\n", oddTable.c_str());
    StartupBench bench(program, idleSeconds, oddTable);
    std::vector<RunResult> results;
    for (int i = 1; i <= runs; ++i) {
      const RunResult r = bench.Run();
      std::printf(
          "run %d: map %6.1f ms  start CPU %5.1f ms  settle CPU %6.2f ms  peak RSS %5.1f MiB  "
          "idle %d s: CPU %3.0f ms (%.3f ms on CPU, %ld wake-ups)  whole run CPU %4.0f ms  "
          "exit %d%s\n",
          i, r.MapMs, r.StartCpuMs, r.SettleCpuMs, r.PeakRssMiB, idleSeconds, r.IdleCpuMs,
          r.IdlePreciseMs, r.IdleSwitches, r.TotalCpuMs, r.ExitCode,
          r.ErrorShown ? "  (error display shown)" : "");
      std::fflush(stdout);
      results.push_back(r);
    }
    const double map = MedianOf(results, &RunResult::MapMs);
    const double rss = MedianOf(results, &RunResult::PeakRssMiB);
    const double idle = MedianOf(results, &RunResult::IdleCpuMs);
    const double wakeups = MedianOf(results, &RunResult::IdleSwitches);
    std::printf(
        "median of %d runs: map %.1f ms (target <= %.0f: %s)  peak RSS %.1f MiB "
        "(target <= %.0f: %s)  idle CPU over %d s %.0f ms, %.0f wake-ups (target 0: %s)"
        "  start CPU %.1f ms  settle CPU %.2f ms\n",
        runs, map, MapTargetMs, Verdict(map <= MapTargetMs), rss, RssTargetMiB,
        Verdict(rss <= RssTargetMiB), idleSeconds, idle, wakeups,
        Verdict(idle == 0 && wakeups == 0), MedianOf(results, &RunResult::StartCpuMs),
        MedianOf(results, &RunResult::SettleCpuMs));
    std::printf("load average after: %s", ReadFileBytes("/proc/loadavg").c_str());
    const bool exitedCleanly = std::all_of(results.begin(), results.end(),
                                           [](const RunResult& r) { return r.ExitCode == 0; });
    if (!exitedCleanly) std::printf("the program did not always exit with 0\n");
    return exitedCleanly ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_startup: %s\n", error.what());
    return 1;
  }
}
