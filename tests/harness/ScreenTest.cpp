#include "tests/harness/ScreenTest.h"

#include <iostream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ScreenTest::ScreenTest()
    : FWhere(__FILE__, __LINE__,
             "a failure keeps " + FFolder.Path().string() + ": " +
                 OutputOf(ScreenLaunch{}.Name).filename().string() +
                 " holds the program's output, " +
                 ScreenOf(ScreenLaunch{}.Name).filename().string() +
                 " its screen at the failure; a test of several copies names them after each") {}

fs::path ScreenTest::OutputOf(const std::string& name) const {
  return Folder() / (name + ".log");
}

fs::path ScreenTest::ScreenOf(const std::string& name) const {
  return Folder() / (name + "-screen.ppm");
}

fs::path ScreenTest::PlaceProgram(const std::string& fileName) {
  const fs::path built = PLINKAR_PROGRAM;
  const fs::path placed =
      ProgramFolder() / (fileName.empty() ? built.filename() : fs::path(fileName));
  return fs::exists(placed) ? placed : CopyProgram(built, ProgramFolder(), fileName);
}

void ScreenTest::Start(const ScreenLaunch& launch) {
  auto& copy = *FCopies.emplace_back(std::make_unique<ScreenCopy>());
  copy.Name = launch.Name;
  if (launch.WindowManager) copy.Manager = std::make_unique<WindowManager>(copy.X);
  const fs::path program = launch.Program.empty() ? PlaceProgram(launch.FileName) : launch.Program;
  ChildOptions options = ProgramOnScreen(program, copy.X, OutputOf(launch.Name));
  options.Arguments.insert(options.Arguments.end(), launch.Arguments.begin(),
                           launch.Arguments.end());
  options.Arguments.insert(options.Arguments.begin(), launch.Wrapper.begin(), launch.Wrapper.end());
  options.WorkingFolder = launch.WorkingFolder;
  options.Set.insert(options.Set.end(), launch.Set.begin(), launch.Set.end());
  copy.Program = std::make_unique<ChildProcess>(options);

  copy.Game.emplace(copy.Screen, *copy.Program, PlayBy::Pointer);
  // 127 is the exit code of a child that could not run its program.
  ASSERT_TRUE(copy.Game->WaitForWindow(launch.StartTimeout))
      << "no game window; " << copy.Name
      << (copy.Program->Running()
              ? " runs"
              : " ended with exit code " + std::to_string(copy.Program->WaitForExit(0ms)) +
                    " (127: it could not be started)")
      << "; its output:\n"
      << copy.Program->Output();
}

int ScreenTest::Close(std::size_t index, std::chrono::milliseconds timeout) {
  ScreenCopy& copy = CopyAt(index);
  SaveScreen(copy);
  copy.Screen.CloseMainWindowOf(*copy.Program);
  return copy.Program->WaitForExit(timeout);
}

void ScreenTest::SaveScreen(ScreenCopy& copy) {
  if (copy.ScreenSaved || !HasFailure()) return;
  copy.ScreenSaved = true;
  try {
    copy.X.GrabScreen().SavePpm(ScreenOf(copy.Name));
  } catch (const std::exception&) {
    // A screen that cannot be grabbed leaves the output to tell.
  }
}

void ScreenTest::TearDown() {
  if (!HasFailure()) return;
  FFolder.Keep();
  std::cerr << "Left for inspection: " << Folder() << '\n';
  for (const auto& copy : FCopies) {
    SaveScreen(*copy);
    std::cerr << copy->Name << "'s screen: " << ScreenOf(copy->Name) << '\n';
    if (copy->Program)
      std::cerr << copy->Name << "'s output, in " << OutputOf(copy->Name) << ":\n"
                << copy->Program->Output() << '\n';
  }
}
