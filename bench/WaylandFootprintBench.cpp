// Peak resident memory of the real program on a private headless sway, natively on Wayland
// beside the same program through sway's XWayland (an X client like on any X desktop).
//
//   build/bench/bench_wayland_footprint build/bin/Plinkar [runs]
//
// Needs root: the game runs as an unprivileged user of its own (tests/harness/SwaySession.h).
// Each run starts a fresh sway, waits for the main window in sway's tree and then for the
// painting that follows, and reads the kernel's high-water mark (VmHWM).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/SwaySession.h"
#include "tests/support/FileBytes.h"

namespace {

using namespace std::chrono_literals;

constexpr int DefaultRuns = 5;
constexpr auto WindowTimeout = 30s;
// The painting and activation that follow the first map still belong to start-up.
constexpr auto SettleTime = 1s;

// VmHWM in KiB from /proc/PID/status; 0 when it cannot be read.
long PeakKiB(pid_t pid) {
  const std::string status = ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

double OneRun(const char* program, bool native) {
  SwaySession sway(!native);
  sway.Session().CopyProgram(program);
  const std::unique_ptr<ChildProcess> game =
      sway.StartProgram(native ? Displays::WaylandOnly : Displays::XOnly);
  if (!WaitUntil(WindowTimeout, [&] { return sway.MainWindowOf(*game).has_value(); }))
    throw std::runtime_error("no game window:\n" + game->Output());
  std::this_thread::sleep_for(SettleTime);
  return static_cast<double>(PeakKiB(game->Pid())) / 1024.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [runs]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRuns;
  try {
    for (const bool native : {true, false}) {
      std::vector<double> peaks;
      for (int i = 0; i < runs; ++i) peaks.push_back(OneRun(argv[1], native));
      std::printf("%-9s peak RSS median %.1f MiB (min %.1f, max %.1f, %d runs)\n",
                  native ? "native" : "XWayland", Median(peaks),
                  *std::min_element(peaks.begin(), peaks.end()),
                  *std::max_element(peaks.begin(), peaks.end()), runs);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
