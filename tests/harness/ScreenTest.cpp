/*
 * Starts copies of the game, each on a new X desktop, and ends them by asking their windows to
 * close. Start makes the desktop first, because the child's options come from it, then hands both
 * to the GameTest base, where CopyAt and DesktopAt find them by index.
 */
#include "tests/harness/ScreenTest.h"

#include "tests/harness/ProgramCopy.h"

namespace fs = std::filesystem;

ScreenTest::ScreenTest(const char* needsRootTo)
    : GameTest(needsRootTo),
      FWhere(__FILE__, __LINE__,
             "a failure keeps " + Folder().string() + ": " + ScreenLaunch{}.Name +
                 ".log holds the program's output, " + ScreenLaunch{}.Name +
                 "-screen.ppm its screen at the failure; a test of several copies names them "
                 "after each") {}

fs::path ScreenTest::PlaceProgram(const std::string& fileName) {
  const fs::path built = PLINKAR_PROGRAM;
  const fs::path placed =
      ProgramFolder() / (fileName.empty() ? built.filename() : fs::path(fileName));
  // A later launch under the same name finds the file already there and copies nothing.
  return fs::exists(placed) ? placed : CopyProgram(built, ProgramFolder(), fileName);
}

void ScreenTest::Start(const ScreenLaunch& launch) {
  auto desktop = std::make_unique<XDesktop>(
      launch.WindowManager ? XDesktop::Manager::Openbox : XDesktop::Manager::Bare,
      XDesktop::RunByTheTest{});
  const fs::path program = launch.Program.empty() ? PlaceProgram(launch.FileName) : launch.Program;
  ChildOptions options = desktop->ProgramOptions(program, Folder() / (launch.Name + ".log"));
  options.Arguments.insert(options.Arguments.end(), launch.Arguments.begin(),
                           launch.Arguments.end());
  // The wrapper goes in front of all that is there so far, so it becomes the command and the
  // program one of its arguments.
  options.Arguments.insert(options.Arguments.begin(), launch.Wrapper.begin(), launch.Wrapper.end());
  options.WorkingFolder = launch.WorkingFolder;
  options.Set.insert(options.Set.end(), launch.Set.begin(), launch.Set.end());
  // This gives the desktop away, so the options had to be taken from it before.
  GameRun& copy = AddRun(launch.Name, std::move(desktop), Folder());
  // The screen tests play by pointer unless a test says otherwise.
  GameTest::Start(copy, std::make_unique<ChildProcess>(options), PlayBy::Pointer,
                  launch.StartTimeout);
}

int ScreenTest::Close(std::size_t index, std::chrono::milliseconds timeout) {
  if (HasFailure()) CopyAt(index).SaveScreen();
  DesktopAt(index).Screen().CloseMainWindowOf(CopyAt(index).Program());
  return CopyAt(index).Program().WaitForExit(timeout);
}
