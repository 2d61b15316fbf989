#include "tests/harness/XDesktop.h"

#include <stdexcept>

std::vector<DesktopWindow> WindowsOnX(const XSession& x, pid_t pid) {
  const Window focus = x.FocusedWindow();
  std::vector<DesktopWindow> windows;
  for (const Window window : x.WindowsOfProcess(pid)) {
    // A window may go while it is read: a message that has just been answered, say.
    const std::optional<WindowGeometry> place = x.PlaceOf(window);
    if (!place) continue;
    DesktopWindow seen{x.WindowName(window),
                       Platform::X,
                       x.ClassOf(window).second,
                       window == focus,
                       x.TransientFor(window),
                       *place,
                       {}};
    if (const std::optional<FrameWidths> frame = x.FrameOf(window); frame && frame->Top > 0)
      seen.TitleBar = WindowGeometry{seen.Content.X, seen.Content.Y - frame->Top,
                                     seen.Content.Width, frame->Top};
    windows.push_back(seen);
  }
  return windows;
}

XDesktop::XDesktop(Manager manager, const std::string& userName)
    : FSession(userName),
      FX([this](const std::vector<std::string>& command) { return FSession.InSession(command); }) {
  FSession.Export("DISPLAY=" + FX.DisplayName());
  if (manager == Manager::Openbox) FManager = std::make_unique<WindowManager>(FX, FSession);
}

std::unique_ptr<ChildProcess> XDesktop::StartProgram(Displays displays,
                                                     const std::vector<std::string>& set) {
  if (displays == Displays::WaylandOnly)
    throw std::runtime_error("an X desktop has no Wayland socket to offer");
  return FSession.StartProgram(set);
}

void XDesktop::CloseMainWindowOf(ChildProcess& program) {
  for (const Window window : FX.WindowsOfProcess(program.Pid()))
    if (!FX.TransientFor(window)) return FX.SendDeleteWindow(window);
  throw std::runtime_error("the program shows no main window to close");
}
