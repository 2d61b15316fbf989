// The idle game after a whole game with its sound cues: the real program on a private X server
// plays a game to its end, and once the cues have played out and the audio device has closed,
// its CPU use and wake-ups are counted while it sits idle.
//
//   build/bench/bench_idle_after_game build/bin/Plinkar [idle-seconds]
//
// The cues go to SDL's disk driver (unless SDL_AUDIODRIVER asks for another), whose output
// file shows what reaches the device: it must not grow while the game is idle.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/CpuUse.h"
#include "tests/harness/GameRun.h"
#include "tests/harness/ProgramCopy.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/StillPicture.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int DefaultIdleSeconds = 10;
constexpr auto StartTimeout = 30s;
constexpr auto StepTimeout = 10s;
constexpr auto CloseTimeout = 30s;
constexpr auto ExitTimeout = 20s;
// SDL names the thread that feeds an open playback device SDLAudioP<n>.
constexpr const char* DeviceThread = "SDLAudioP";
constexpr const char* PoolThread = "Thread (pooled)";
constexpr auto PoolTimeout = 45s;

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [idle-seconds]\n", argv[0]);
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultIdleSeconds;
  try {
    std::printf("load average before: %s", ReadFileBytes("/proc/loadavg").c_str());
    TemporaryFolder folder;
    const fs::path deviceOutput = folder.Path() / "device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", deviceOutput.c_str(), 1);

    GameRun played("game",
                   std::make_unique<XDesktop>(XDesktop::Manager::Bare, XDesktop::RunByTheTest{}),
                   folder.Path());
    XDesktop& desktop = played.DesktopAs<XDesktop>();
    if (const std::string failed = played.Start(
            std::make_unique<ChildProcess>(desktop.ProgramOptions(
                CopyProgram(program, folder.Path() / "game"), folder.Path() / "output.log")),
            PlayBy::Pointer);
        !failed.empty())
      throw std::runtime_error(failed);
    ChildProcess& run = played.Program();
    ScreenGame& game = played.Game();
    if (!game.WaitForPicture()) throw std::runtime_error("the board is not hidden before the deal");
    const auto check = [](const std::string& wrong) {
      if (!wrong.empty()) throw std::runtime_error(wrong);
    };
    check(game.Deal());
    check(game.PlayToTheEnd());
    check(game.CloseMessage());
    const auto ended = std::chrono::steady_clock::now();
    const bool opened = SizeOf(deviceOutput) > 0 || run.HasThread(DeviceThread);
    if (!WaitUntil(CloseTimeout, [&] { return !run.HasThread(DeviceThread); }))
      throw std::runtime_error("the audio device is still open " +
                               std::to_string(CloseTimeout.count()) + " s after the game");
    const double closedAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();

    // Qt's pool threads, some of which the end of a game starts, end once they have had no work
    // for 30 s; each ending is a wake-up of its own, not the idle game's.
    const bool poolEnded = WaitUntil(PoolTimeout, [&] { return !run.HasThread(PoolThread); });
    const double poolEndedAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();

    // The writing of the table and the repaint after the message are the game's work, not
    // idling; the repaint, the last of it, is done once the window stands still.
    if (!WaitForStillPicture(StepTimeout,
                             [&] { return desktop.Screen().GrabArea(game.Geometry()); }))
      throw std::runtime_error("the game window did not stand still after the game");
    const CpuUse before = ReadCpuUse(run.Pid());
    const std::uintmax_t outputBefore = SizeOf(deviceOutput);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));  // the idle while measured
    const CpuUse after = ReadCpuUse(run.Pid());
    const std::uintmax_t outputGrowth = SizeOf(deviceOutput) - outputBefore;
    std::string threads;
    for (const std::string& name : run.ThreadNames())
      threads += (threads.empty() ? "" : ", ") + name;

    const double idleMs = after.TickMs - before.TickMs;
    const long wakeups = after.ContextSwitches - before.ContextSwitches;
    std::printf(
        "after a whole game with cues (%s driver, device %s): device closed %.1f s after the "
        "game's end; Qt's pool threads %s %.1f s after it\n"
        "idle %d s: CPU %.0f ms (%.3f ms on CPU, %ld wake-ups), device output grew %ju bytes "
        "(target 0: %s)\nthreads while idle: %s\n",
        std::getenv("SDL_AUDIODRIVER"), opened ? "opened" : "NEVER OPENED", closedAfter,
        poolEnded ? "ended" : "STILL RUN", poolEndedAfter, idleSeconds, idleMs,
        after.PreciseMs - before.PreciseMs, wakeups, outputGrowth,
        idleMs == 0 && wakeups == 0 && outputGrowth == 0 ? "met" : "MISSED", threads.c_str());

    desktop.Screen().CloseMainWindowOf(run);
    const int exitCode = run.WaitForExit(ExitTimeout);
    std::printf("load average after: %s", ReadFileBytes("/proc/loadavg").c_str());
    return exitCode == 0 && opened ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_idle_after_game: %s\n", error.what());
    return 1;
  }
}
