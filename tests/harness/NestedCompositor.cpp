#include "tests/harness/NestedCompositor.h"

#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XScreen.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

NestedCompositor::NestedCompositor(
    const std::function<std::vector<std::string>(
        const UserSession& session, const std::string& display, const fs::path& started)>& command,
    const std::vector<std::string>& set)
    : FSession(DesktopUserName) {
  FSession.StartBus();
  UserSession::Compositor started = FSession.StartCompositor(
      [&](const fs::path& script) { return command(FSession, FScreen.DisplayName(), script); },
      {"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"}, "compositor.log", set);
  FCompositor = std::move(started.Process);
  FWaylandDisplay = started.Told[0];
  FXDisplay = started.Told[1];
  FXAuthority = started.Told[2];
  // Keys go to the window under the pointer on a server with no window manager; a corner of
  // the output is out of the game's way.
  FScreen.MovePointer(OutputWidth - 1, OutputHeight - 1);
}

NestedCompositor::~NestedCompositor() {
  FXWayland.reset();
  FCompositor->Stop(5s);
}

std::unique_ptr<ChildProcess> NestedCompositor::StartProgram(Displays displays,
                                                             const std::vector<std::string>& set) {
  std::vector<std::string> settings;
  if (displays != Displays::XOnly) settings.push_back("WAYLAND_DISPLAY=" + FWaylandDisplay);
  if (displays != Displays::WaylandOnly) {
    settings.push_back("DISPLAY=" + FXDisplay);
    if (!FXAuthority.empty()) settings.push_back("XAUTHORITY=" + FXAuthority.string());
  }
  settings.insert(settings.end(), set.begin(), set.end());
  return FSession.StartProgram(settings);
}

XServer& NestedCompositor::XWayland() {
  // An XWayland without a cookie admits its user alone; the test reads it as root.
  if (!FXWayland && FXAuthority.empty()) FSession.AdmitRootTo(FXDisplay);
  if (!FXWayland) FXWayland = std::make_unique<XServer>(FXDisplay, FXAuthority);
  return *FXWayland;
}

std::vector<DesktopWindow> NestedCompositor::WindowsOf(ChildProcess& program) {
  std::vector<DesktopWindow> windows = NativeWindowsOf(program);
  const std::vector<DesktopWindow> x = WindowsOnX(XWayland(), program.Pid());
  windows.insert(windows.end(), x.begin(), x.end());
  return windows;
}

std::string NestedCompositor::RunInSession(const std::vector<std::string>& command) const {
  const fs::path log = FSession.WorkFolder() / "tool.log";
  return RunForOutput(
      {FSession.InSession(command, {"WAYLAND_DISPLAY=" + FWaylandDisplay}), "/", log, {}, {}},
      screen_waits::StepTimeout);
}
