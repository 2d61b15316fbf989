/*
 * Ties one desktop, one program and the game played on it together, and gathers what a failure
 * message needs. Start swaps in a new program and builds the game on it; KeepForInspection saves
 * the screen, unless that was done before, and reports it with the program's output.
 */
#include "tests/harness/GameRun.h"

#include <utility>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// FFolder is read through FDesktop, as the parameter is already moved from; that relies on
// FDesktop being declared before FFolder.
GameRun::GameRun(std::string name, std::unique_ptr<Desktop> desktop)
    : FName(std::move(name)),
      FDesktop(std::move(desktop)),
      FInSession(true),
      FFolder(FDesktop->Session().WorkFolder()) {}

GameRun::GameRun(std::string name, std::unique_ptr<Desktop> desktop, fs::path folder)
    : FName(std::move(name)),
      FDesktop(std::move(desktop)),
      FInSession(false),
      FFolder(std::move(folder)) {}

std::string GameRun::Start(std::unique_ptr<ChildProcess> program, PlayBy way,
                           std::chrono::milliseconds timeout) {
  // The old game was built on the old program, so it goes before the assignment below destroys
  // that child.
  FGame.reset();
  FProgram = std::move(program);
  FGame.emplace(FDesktop->Screen(), *FProgram, way);
  if (FGame->WaitForWindow(timeout)) return {};
  // 127 is the exit code of a child that could not run its program.
  return "no game window among the " +
         std::to_string(FDesktop->Screen().WindowsOf(*FProgram).size()) + " the desktop shows of " +
         FName + "; it " +
         (FProgram->Running()
              ? "runs"
              : "ended with exit code " + std::to_string(FProgram->WaitForExit(0ms)) +
                    " (127: it could not be started)") +
         "; its output:\n" + FProgram->Output();
}

void GameRun::SaveScreen() {
  if (FScreenSaved) return;
  try {
    FDesktop->Screen().GrabScreen().SavePpm(ScreenFile());
    FScreenSaved = ScreenFile().string();
  } catch (const std::exception& error) {
    // The reason is stored in place of the path, so a failed grab is not tried again and
    // KeepForInspection still has a value to read.
    FScreenSaved = std::string("none: ") + error.what();
  }
}

std::string GameRun::KeepForInspection() {
  SaveScreen();
  if (FInSession) FDesktop->Session().KeepFolder();
  std::string said = FName + "'s screen: " + *FScreenSaved + '\n';
  if (FProgram) said += FName + "'s output:\n" + FDesktop->ProgramOutput(*FProgram) + '\n';
  return said;
}
