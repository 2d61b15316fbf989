#pragma once

// The fixture of every test that drives the real program on a private X server the test runs
// itself, as its own user: the program placed in the test's folder and started there, each copy
// on an X desktop of its own, its window found, and, when the test fails, the folder kept with
// each copy's output and its screen at the failure, as every failure message says.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/GameTest.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XDesktop.h"

// How one copy of the program starts.
struct ScreenLaunch {
  // The program file; empty for the built one, placed in ProgramFolder().
  std::filesystem::path Program{};
  // The name of the placed copy, when it is to be named other than the built program file.
  std::string FileName{};
  // What follows the program on its command line.
  std::vector<std::string> Arguments{};
  // A program the game runs under, valgrind with its options say.
  std::vector<std::string> Wrapper{};
  std::filesystem::path WorkingFolder = "/";
  std::vector<std::string> Set{};  // NAME=VALUE entries added to its environment
  bool WindowManager = false;
  // Names its output, Name.log, and its screen, Name-screen.ppm, in the folder.
  std::string Name = "game";
  std::chrono::milliseconds StartTimeout = screen_waits::StartTimeout;
};

class ScreenTest : public GameTest {
 protected:
  // `needsRootTo` as GameTest has it.
  explicit ScreenTest(const char* needsRootTo = nullptr);

  std::filesystem::path ProgramFolder() const { return Folder() / "game"; }
  // The built program and its sounds in ProgramFolder(), placed there once; the program's path.
  std::filesystem::path PlaceProgram(const std::string& fileName = {});

  // Starts a copy of the program on a new X desktop and waits for its window; fails the test
  // when none shows, so it is called under ASSERT_NO_FATAL_FAILURE.
  void Start(const ScreenLaunch& launch = {});

  // The copies in the order they started; the first one's parts for a test of one.
  GameRun& CopyAt(std::size_t index) { return RunAt(index); }
  XDesktop& DesktopAt(std::size_t index) { return CopyAt(index).DesktopAs<XDesktop>(); }
  XServer& X() { return DesktopAt(0).X(); }
  ChildProcess& Program() { return CopyAt(0).Program(); }
  ScreenGame& Game() { return CopyAt(0).Game(); }

  // Asks the copy's window to close, as a window manager does when the player closes it, and
  // returns the exit code. A failing test's screen is saved first, while it still shows.
  int Close(std::size_t index = 0, std::chrono::milliseconds timeout = screen_waits::ExitTimeout);

 private:
  ::testing::ScopedTrace FWhere;
};
