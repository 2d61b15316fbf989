// The CPU a move costs the real program while the Orca screen reader listens, beside the same
// program's moves before Orca starts, in one run on a private X server. The moves are clicks,
// with the keyboard's focus on START GAME, where the game tells the reader each move's news.
//
//   build/bench/bench_reader_move build/bin/Plinkar [moves]
//
// Needs root: Orca and the game run as a user of their own (tests/harness/ReaderDesktop.h).
// A move's CPU is the game's, all threads, from the click until a while after the move shows
// and, with Orca, after Orca has said its news: Orca's questions to the game come later, and
// the game's answers count. It exits with 1 on an error, not on a missed target.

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

#include "bench/CpuUse.h"
#include "bench/Median.h"
#include "tests/harness/GameRun.h"
#include "tests/harness/ReaderDesktop.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;

constexpr int DefaultMoves = 15;
constexpr double TargetGrowthMs = 1.0;
constexpr auto SettleTime = 1500ms;

class Bench {
 public:
  explicit Bench(const char* program)
      : FRun("game", std::make_unique<ReaderDesktop>(false)),
        FDesktop(FRun.DesktopAs<ReaderDesktop>()) {
    FDesktop.CopyProgram(program);
    if (const std::string failed =
            FRun.Start(FDesktop.StartProgram(Displays::XOnly), PlayBy::Pointer);
        !failed.empty())
      throw std::runtime_error(failed);
    FGame = &FRun.Program();
    FScreen = &FRun.Game();
    if (!FScreen->WaitForPicture())
      throw std::runtime_error("the board is not hidden before the deal");
    if (const std::string wrong = FScreen->TabToStart(); !wrong.empty())
      throw std::runtime_error(wrong);
  }

  ~Bench() {
    FDesktop.Screen().CloseMainWindowOf(*FGame);
    FGame->WaitForExit(ExitTimeout);
  }

  // The CPU of each of `count` moves that did not end a game; with `reader`, Orca listens.
  std::vector<double> Moves(int count, bool reader) {
    std::vector<double> cpu;
    while (static_cast<int>(cpu.size()) < count) {
      if (!FindMove(FScreen->Board())) Deal();
      const std::size_t mark = FDesktop.Speech().size();
      const double before = ReadCpuUse(FGame->Pid()).PreciseMs;
      if (const std::string wrong = FScreen->PlayMove(); !wrong.empty())
        throw std::runtime_error(wrong);
      if (FScreen->EndMessage()) {
        const std::string unclosed = FScreen->CloseMessage();
        if (!unclosed.empty()) throw std::runtime_error(unclosed);
        continue;  // the end of a game costs its message and its table
      }
      if (reader && !FDesktop.WaitForSpeech("blocks left, score", mark))
        throw std::runtime_error("Orca did not say a move's news");
      // Not a wait: the while after the move is part of what a move is measured over.
      std::this_thread::sleep_for(SettleTime);
      cpu.push_back(ReadCpuUse(FGame->Pid()).PreciseMs - before);
    }
    return cpu;
  }

  ReaderDesktop& Desktop() { return FDesktop; }

 private:
  // Space on START GAME, which keeps the focus: clicks on the board never take it.
  void Deal() {
    FDesktop.Screen().PressKey("space");
    if (!FScreen->WaitForFullBoard().empty())
      throw std::runtime_error("Space on START GAME dealt no full board");
  }

  GameRun FRun;
  ReaderDesktop& FDesktop;
  ChildProcess* FGame;
  ScreenGame* FScreen;
};

void Report(const char* what, const std::vector<double>& cpu) {
  std::printf("%-14s CPU a move: median %.2f ms (min %.2f, max %.2f, %zu moves)\n", what,
              Median(cpu), *std::min_element(cpu.begin(), cpu.end()),
              *std::max_element(cpu.begin(), cpu.end()), cpu.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [moves]\n", argv[0]);
    return 2;
  }
  const int moves = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultMoves;
  try {
    Bench bench(argv[1]);
    const std::vector<double> alone = bench.Moves(moves, false);
    bench.Desktop().StartReader();
    // Orca looks the window over as it starts, the last of it the control with the focus; its
    // questions until then belong to no move.
    if (!bench.Desktop().WaitForSpeech("START GAME", 0))
      throw std::runtime_error("Orca did not present the control with the focus");
    const std::vector<double> heard = bench.Moves(moves, true);
    Report("no reader", alone);
    Report("Orca listening", heard);
    const double growth = Median(heard) - Median(alone);
    std::printf("growth %.2f ms (target <= %.0f: %s)\n", growth, TargetGrowthMs,
                growth <= TargetGrowthMs ? "met" : "MISSED");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_reader_move: %s\n", error.what());
    return 1;
  }
}
