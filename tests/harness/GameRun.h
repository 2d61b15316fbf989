#pragma once

// One game run: a desktop, the program started on it and the game played on its screen. The
// run's folder holds each program's output; a failure leaves the screen beside it, in
// Name-screen.ppm. The folder is the desktop's user session's, or the test's own where the test
// runs the desktop itself.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Desktop.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"

class GameRun {
 public:
  // A run in the desktop's user session.
  GameRun(std::string name, std::unique_ptr<Desktop> desktop);
  // A run on a desktop the test runs itself, in the test's folder.
  GameRun(std::string name, std::unique_ptr<Desktop> desktop, std::filesystem::path folder);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const std::string& Name() const { return FName; }
  const std::filesystem::path& Folder() const { return FFolder; }
  Desktop& On() { return *FDesktop; }
  // The desktop as the kind the test made it.
  template <class Kind>
  Kind& DesktopAs() {
    return dynamic_cast<Kind&>(*FDesktop);
  }

  // Plays `program`, started on the desktop, the `way` given, from now on, in place of the one
  // before, and waits for its main window. What went wrong when none shows; empty when it does.
  std::string Start(std::unique_ptr<ChildProcess> program, PlayBy way,
                    std::chrono::milliseconds timeout = screen_waits::StartTimeout);
  bool Started() const { return FProgram != nullptr; }
  ChildProcess& Program() { return *FProgram; }
  ScreenGame& Game() { return *FGame; }

  // The screen as it shows now, saved once: a failure's screen is the one it failed on.
  void SaveScreen();
  // The screen saved, the session's folder kept, and what a failure message says of the run:
  // where its screen is, and the program's output.
  std::string KeepForInspection();

 private:
  std::filesystem::path ScreenFile() const { return FFolder / (FName + "-screen.ppm"); }

  std::string FName;
  std::unique_ptr<Desktop> FDesktop;
  bool FInSession;
  std::filesystem::path FFolder;
  std::unique_ptr<ChildProcess> FProgram;
  std::optional<ScreenGame> FGame;
  std::optional<std::string> FScreenSaved;  // where the screen went, or why it did not
};
