#include "tests/harness/NestedCompositor.h"

#include <X11/Xlib.h>

#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Written by the compositor's first client: the names every later client needs. The
// compositor ends when its first client does, so the script stays.
constexpr const char* StartedScript =
    "#!/bin/sh\n"
    "{ echo \"$WAYLAND_DISPLAY\"; echo \"$DISPLAY\"; echo \"$XAUTHORITY\"; } "
    ">\"$XDG_RUNTIME_DIR/sockets.tmp\"\n"
    "mv \"$XDG_RUNTIME_DIR/sockets.tmp\" \"$XDG_RUNTIME_DIR/sockets\"\n"
    "exec sleep infinity\n";

}  // namespace

NestedCompositor::NestedCompositor(
    const std::function<std::vector<std::string>(
        const UserSession& session, const std::string& display, const fs::path& started)>& command,
    const std::vector<std::string>& set)
    : FSession(UserName) {
  const fs::path run = FSession.RuntimeFolder();
  const fs::path started = run / "started.sh";
  FSession.User().WriteFile(started, StartedScript);
  fs::permissions(started, fs::perms::owner_all);
  FSession.StartBus();
  FCompositor =
      FSession.Start(command(FSession, FScreen.DisplayName(), started), "compositor.log", set);

  const fs::path sockets = run / "sockets";
  if (!WaitUntil(screen_waits::StartTimeout,
                 [&] { return fs::exists(sockets) || !FCompositor->Running(); }) ||
      !FCompositor->Running())
    throw std::runtime_error("the compositor did not start:\n" + FCompositor->Output());
  std::istringstream names(ReadFileBytes(sockets));
  std::string authority;
  std::getline(names, FWaylandDisplay);
  std::getline(names, FXDisplay);
  std::getline(names, authority);
  FXAuthority = authority;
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

XSession& NestedCompositor::XWayland() {
  // An XWayland without a cookie admits its user alone; the test reads it as root.
  if (!FXWayland && FXAuthority.empty()) FSession.AdmitRootTo(FXDisplay);
  if (!FXWayland) FXWayland = std::make_unique<XSession>(FXDisplay, FXAuthority);
  return *FXWayland;
}

std::vector<DesktopWindow> NestedCompositor::WindowsOf(ChildProcess& program) {
  std::vector<DesktopWindow> windows = NativeWindowsOf(program);
  XSession& x = XWayland();
  const Window focus = x.FocusedWindow();
  for (const Window window : x.WindowsOfProcess(program.Pid())) {
    DesktopWindow seen{x.WindowName(window),
                       Platform::X,
                       x.ClassOf(window).second,
                       window == focus,
                       x.TransientFor(window),
                       x.GeometryOf(window),
                       {}};
    if (const std::optional<FrameWidths> frame = x.FrameOf(window); frame && frame->Top > 0)
      seen.TitleBar = WindowGeometry{seen.Content.X, seen.Content.Y - frame->Top,
                                     seen.Content.Width, frame->Top};
    windows.push_back(seen);
  }
  return windows;
}

Grab NestedCompositor::GrabArea(const WindowGeometry& area) {
  return FScreen.GrabArea(FScreen.Root(), area.X, area.Y, area.Width, area.Height);
}

void NestedCompositor::PressKey(const std::string& keyName) {
  const KeySym key = XStringToKeysym(keyName.c_str());
  if (key == NoSymbol) throw std::runtime_error("no key is named " + keyName);
  FScreen.PressKey(key);
}

std::string NestedCompositor::RunInSession(const std::vector<std::string>& command) const {
  const fs::path log = FSession.WorkFolder() / "tool.log";
  const int code = RunToEnd(
      {FSession.InSession(command, {"WAYLAND_DISPLAY=" + FWaylandDisplay}), "/", log, {}, {}},
      screen_waits::StepTimeout);
  std::string output = ReadFileBytes(log);
  if (code != 0)
    throw std::runtime_error(command.front() + " failed (" + std::to_string(code) + "): " + output);
  return output;
}
