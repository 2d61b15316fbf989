#pragma once

// A desktop for the screen tests that hold on every desktop: a compositor or an X server run
// for the test in a test user's session, the screen it has (GameScreen.h), and the game started
// on it as a player's copy. One file for each desktop holds what that desktop does its own way.

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/GameScreen.h"
#include "tests/harness/UserSession.h"

// Which displays the game is given, as a desktop session names them.
enum class Displays {
  Both,         // the compositor's socket and its X server: every desktop session's way
  WaylandOnly,  // the socket alone
  XOnly,        // the X server alone
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The test user's session the desktop runs in, with the program's copy.
  virtual UserSession& Session() = 0;
  // Where the desktop shows the program's windows and takes a player's keys and clicks.
  virtual GameScreen& Screen() = 0;
  // The copied program started as the user with these displays; `set` adds NAME=VALUE entries.
  virtual std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                                     const std::vector<std::string>& set = {}) = 0;
  // What the program printed of its own.
  virtual std::string ProgramOutput(ChildProcess& program) { return program.Output(); }
};
