/*
 * Turns what the X server tells of a process's windows into DesktopWindow records, and prepares or
 * closes a program on that server. WindowsOnX notes the focus once and then reads window by
 * window, leaving out one that has vanished instead of failing the whole list.
 */
#include "tests/harness/XScreen.h"

#include <stdexcept>

namespace fs = std::filesystem;

std::vector<DesktopWindow> WindowsOnX(const XServer& x, pid_t pid) {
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
                       {},
                       window};
    // A frame without a top edge gives no title bar. With content at Y 122 and a top width of 22,
    // the bar starts at Y 100, as wide as the content.
    if (const std::optional<FrameWidths> frame = x.FrameOf(window); frame && frame->Top > 0)
      seen.TitleBar = WindowGeometry{seen.Content.X, seen.Content.Y - frame->Top,
                                     seen.Content.Width, frame->Top};
    windows.push_back(seen);
  }
  return windows;
}

ChildOptions ProgramOnScreen(const fs::path& program, const XServer& x,
                             const fs::path& outputFile) {
  return {{program.string()}, "/", outputFile, {"DISPLAY=" + x.DisplayName()}, {"QT_QPA_PLATFORM"}};
}

void XScreen::CloseMainWindowOf(ChildProcess& program) {
  const std::optional<DesktopWindow> main = MainWindowOf(program);
  if (!main) throw std::runtime_error("the program shows no main window to close");
  FX.SendDeleteWindow(main->XWindow);
}
