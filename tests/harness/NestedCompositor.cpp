#include "tests/harness/NestedCompositor.h"

#include "tests/harness/XScreen.h"

namespace fs = std::filesystem;

NestedCompositor::NestedCompositor(
    const std::function<std::vector<std::string>(
        const UserSession& session, const std::string& display, const fs::path& started)>& command,
    const std::vector<std::string>& set) {
  Session().StartBus();
  StartCompositor(
      [&](const fs::path& script) { return command(Session(), FOutput.DisplayName(), script); },
      "compositor.log", set);
  // Keys go to the window under the pointer on a server with no window manager; a corner of
  // the output is out of the game's way.
  FOutput.MovePointer(OutputWidth - 1, OutputHeight - 1);
}

NestedCompositor::~NestedCompositor() {
  // The compositor is a client of the Xvfb, which goes first.
  EndCompositor();
}

std::vector<DesktopWindow> NestedCompositor::OutputScreen::WindowsOf(ChildProcess& program) {
  std::vector<DesktopWindow> windows = FDesktop.NativeWindowsOf(program);
  const std::vector<DesktopWindow> x = WindowsOnX(FDesktop.XWayland(), program.Pid());
  windows.insert(windows.end(), x.begin(), x.end());
  return windows;
}
