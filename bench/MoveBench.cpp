// Cost of a move on the real window (offscreen): CPU and wall time of whole clicks including
// the 300 ms pause, and the work outside the pause alone. With `sound-server-down`, only moves
// with sound on while the player's sound server is gone: the device cannot be opened, and the
// game tries again now and then.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_move [moves] [sound-server-down]

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/SoundCues.h"
#include "bench/Median.h"
#include "bench/OffscreenGame.h"
#include "platform/base/Clock.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/shell/Application.h"
#include "platform/sound/CueFile.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/platform/sound/WavFile.h"
#include "tests/support/TemporaryFolder.h"
#include "ui/Plinkar1.h"

namespace {

// The window's board as the screen tests read it, so a move is found as they find one.
Cells BoardOf(TForm1& form) {
  Cells cells;
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      const auto colour =
          std::find(BlockColours.begin(), BlockColours.end(), form.Cell(c, r).Color());
      cells[c][r] = colour == BlockColours.end() ? EmptyCell
                                                 : static_cast<int>(colour - BlockColours.begin());
    }
  }
  return cells;
}

struct Move {
  double wall, cpu;
};

// Plays moves on fresh boards of three colours until the count is reached, with a click or
// with Space on the focused cell, which the move then keeps on the board.
std::vector<Move> PlayMoves(TForm1& form, int moves, bool keyboard = false) {
  std::vector<Move> result;
  while (static_cast<int>(result.size()) < moves) {
    form.bStartClick(nullptr);
    std::optional<CellPosition> at;
    while (static_cast<int>(result.size()) < moves && form.CheckGameOver() &&
           (at = FindMove(BoardOf(form)))) {
      const int c = at->Column, r = at->Row;
      const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
      if (keyboard) {
        form.Cell(c, r).SetFocus();
        QTest::keyClick(&form.Cell(c, r), Qt::Key_Space);
      } else {
        QTest::mouseClick(&form.Cell(c, r), Qt::LeftButton);
      }
      const Move move{Seconds(CLOCK_MONOTONIC) - wall0, Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0};
      // A move that ended the game waited for its message: not a move's cost.
      if (form.BlocksLeft > 0 && form.CheckGameOver()) result.push_back(move);
    }
  }
  return result;
}

void Report(const char* what, const std::vector<Move>& moves) {
  std::vector<double> wall, cpu;
  for (const Move& m : moves) {
    wall.push_back(m.wall * 1000);
    cpu.push_back(m.cpu * 1000);
  }
  std::printf(
      "%-40s moves %3zu  wall median %8.3f ms  max %8.3f ms  cpu median %7.3f ms  max %7.3f ms\n",
      what, moves.size(), Median(wall), *std::max_element(wall.begin(), wall.end()), Median(cpu),
      *std::max_element(cpu.begin(), cpu.end()));
}

// A move with sound on and each kind of file in place of both move cues. The cues are read and
// played on the sound thread, so the window's thread should see no difference; the process's
// CPU figures include that thread's work.
void ReportMovesWithOddCues(TForm1& form, const std::string& folder, int moves) {
  const std::string floop = folder + MoveCue, pop = folder + DarkMoveCue;
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } kinds[] = {
      {"cue like the game's own",
       [](const std::string& f) {
         WriteWav(f, {22050, 1, 16}, ConstantSamples16(3000, 3300));
       }},
      {"largest accepted (1 MiB)",
       [](const std::string& f) {
         WriteSilentWav(f, {44100, 2, 16}, MaxCueFileBytes - 44);
       }},
      {"100 MiB WAV", [](const std::string& f) { WriteSilentWav(f, {}, std::size_t{100} << 20); }},
      {"FIFO", [](const std::string& f) { mkfifo(f.c_str(), 0600); }},
      {"truncated WAV", [](const std::string& f) { WriteBytes(f, WavHeader({}, 88200)); }},
  };
  form.xSound->SetChecked(true);
  for (const auto& kind : kinds) {
    for (const std::string& cue : {floop, pop}) {
      std::remove(cue.c_str());
      kind.make(cue);
    }
    const std::string what = std::string("sound on, ") + kind.what;
    Report(what.c_str(), PlayMoves(form, moves));
  }
  form.xSound->SetChecked(false);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const bool serverDown = argc > 2 && std::string(argv[2]) == "sound-server-down";

  TForm1 form;
  form.Show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  TemporaryFolder data;
  form.AppDir = data.Path().string() + "/";
  form.HighScoreDir = form.AppDir;
  DialogCloser closer;
  qt.installEventFilter(&closer);
  form.xSound->SetChecked(false);  // the benchmark measures the game, not the audio device
  form.SpinEdit1->SetValue(3);

  if (serverDown) {
    // PulseAudio's client, as SDL uses it on a desktop, pointed at a socket where no server is.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + form.AppDir + "no-server").c_str(), 1);
    for (const char* cue : {MoveCue, DarkMoveCue})
      WriteWav(form.AppDir + cue, {22050, 1, 16}, ConstantSamples16(3000, 3300));
    form.xSound->SetChecked(true);
    Report("sound on, sound server down", PlayMoves(form, moves));
    return 0;
  }

  const std::vector<Move> whole = PlayMoves(form, moves);
  Report("whole move (300 ms pause)", whole);
  double wall = 0, cpu = 0;
  for (const Move& m : whole) wall += m.wall, cpu += m.cpu;
  std::printf("cpu / wall during moves: %.2f %%\n", 100 * cpu / wall);

  // Without the pause: each clock reading is a second later, so only the move's work is left.
  SetClockSource([now = std::uint32_t{0}]() mutable { return now += 1000; });
  Report("move without the pause", PlayMoves(form, moves));
  Report("the same with Space", PlayMoves(form, moves, true));
  SetClockSource({});

  // SDL's silent driver, unless another is asked for, so the figures do not hang on this
  // machine's sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ReportMovesWithOddCues(form, form.AppDir, moves);
  return 0;
}
