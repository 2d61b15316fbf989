#pragma once

// The ways a session's end reaches the game by a signal, as a logout, a closed terminal or
// Ctrl+C sends it: alone, a moment after the display went away (a logout takes the display
// and then systemd sends SIGTERM to what is left), or just before it. One table for every
// desktop.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <set>
#include <thread>

enum class DisplayEnd { None, Before, After };

struct SignalWay {
  const char* Name;
  int Signal;
  DisplayEnd Display = DisplayEnd::None;
  // From the display's end to the signal: how soon systemd may follow the display's end.
  std::chrono::milliseconds Delay{0};
  // A second one at once, while the first one's save may still run.
  bool Twice = false;
};

inline void PrintTo(const SignalWay& way, std::ostream* out) {
  *out << way.Name;
}

inline const SignalWay SignalWays[] = {
    {"Sigterm", SIGTERM},
    {"Sighup", SIGHUP},
    {"Sigint", SIGINT},
    {"DisplayThenSigtermAt0ms", SIGTERM, DisplayEnd::Before, std::chrono::milliseconds(0)},
    {"DisplayThenSigtermAt50ms", SIGTERM, DisplayEnd::Before, std::chrono::milliseconds(50)},
    {"DisplayThenSigtermAt100ms", SIGTERM, DisplayEnd::Before, std::chrono::milliseconds(100)},
    {"SigtermThenDisplay", SIGTERM, DisplayEnd::After},
    {"SigtermTwice", SIGTERM, DisplayEnd::None, std::chrono::milliseconds(0), true},
};

// Takes the way to the game; `endDisplay` ends its display. The delay is the hostile timing the
// way is about, not a wait for the game.
inline void TakeWay(const SignalWay& way, pid_t game, const std::function<void()>& endDisplay) {
  if (way.Display == DisplayEnd::Before) {
    endDisplay();
    std::this_thread::sleep_for(way.Delay);
  }
  ::kill(game, way.Signal);
  if (way.Twice) ::kill(game, way.Signal);
  if (way.Display == DisplayEnd::After) endDisplay();
}

// The exit codes the way may end the game with, a death by signal N read as 128 + N: the
// signal's, and where the display went first, also the display's own (1), for a game that
// had ended before the signal came.
inline std::set<int> ExitCodesOf(const SignalWay& way) {
  if (way.Display == DisplayEnd::Before) return {128 + way.Signal, 1};
  return {128 + way.Signal};
}
