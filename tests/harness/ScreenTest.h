#pragma once

// The fixture of every test that drives the real program on a private X server: the program
// placed in a temporary folder of the test's own and started there, its window found, and, when
// the test fails, the folder kept with each program's output and its screen at the failure, as
// every failure message says.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WindowManager.h"
#include "tests/harness/XScreen.h"
#include "tests/harness/XServer.h"
#include "tests/support/TemporaryFolder.h"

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

// One copy of the program on an X server of its own.
struct ScreenCopy {
  std::string Name;
  XServer X;
  XScreen Screen{X};
  std::unique_ptr<WindowManager> Manager;
  std::unique_ptr<ChildProcess> Program;
  std::optional<ScreenGame> Game;
  bool ScreenSaved = false;
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest();
  void TearDown() override;

  // The test's own folder, kept when it fails.
  const std::filesystem::path& Folder() const { return FFolder.Path(); }
  std::filesystem::path ProgramFolder() const { return Folder() / "game"; }
  // The built program and its sounds in ProgramFolder(), placed there once; the program's path.
  std::filesystem::path PlaceProgram(const std::string& fileName = {});

  // Starts a copy of the program on a new X server and waits for its window; fails the test
  // when none shows, so it is called under ASSERT_NO_FATAL_FAILURE.
  void Start(const ScreenLaunch& launch = {});

  // The copies in the order they started; the first one's parts for a test of one.
  ScreenCopy& CopyAt(std::size_t index) { return *FCopies.at(index); }
  XServer& X() { return CopyAt(0).X; }
  ChildProcess& Program() { return *CopyAt(0).Program; }
  ScreenGame& Game() { return *CopyAt(0).Game; }

  // Asks the copy's window to close, as a window manager does when the player closes it, and
  // returns the exit code. A failing test's screen is saved first, while it still shows.
  int Close(std::size_t index = 0, std::chrono::milliseconds timeout = screen_waits::ExitTimeout);

 private:
  // Where a failure leaves a copy's output and its screen.
  std::filesystem::path OutputOf(const std::string& name) const;
  std::filesystem::path ScreenOf(const std::string& name) const;
  void SaveScreen(ScreenCopy& copy);

  TemporaryFolder FFolder;  // outlives the programs, which are killed first
  ::testing::ScopedTrace FWhere;
  std::vector<std::unique_ptr<ScreenCopy>> FCopies;
};
