#pragma once

// An X desktop of a test user's session: a private Xvfb run as the user, bare or with openbox
// framing the windows, and the program as the user's client on it. Keys and clicks go in as
// from the server's devices, pictures come from its root window. The test itself must run as
// root; the server lets every local user in, root too, as it is started without a cookie.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/Desktop.h"
#include "tests/harness/WindowManager.h"
#include "tests/harness/XSession.h"

// The program's windows on an X server as a desktop shows them: each one that names the
// process as its own, the keyboard where the server's focus is, and a title bar where a window
// manager's frame has one above it.
std::vector<DesktopWindow> WindowsOnX(const XSession& x, pid_t pid);

class XDesktop : public Desktop {
 public:
  // Who frames the windows: no one, or openbox.
  enum class Manager { Bare, Openbox };
  explicit XDesktop(Manager manager, const std::string& userName = DesktopUserName);

  UserSession& Session() override { return FSession; }
  // An X desktop offers no Wayland socket: `displays` may not ask for one alone.
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override {
    return WindowsOnX(FX, program.Pid());
  }
  Grab GrabArea(const WindowGeometry& area) override { return FX.GrabArea(area); }
  Grab GrabScreen() override { return FX.GrabScreen(); }
  void PressKey(const std::string& keyName) override { FX.PressKey(keyName); }
  void Click(int x, int y) override { FX.Click(x, y); }

  XSession& X() { return FX; }
  // What a window manager sends when the player closes the program's main window.
  void CloseMainWindowOf(ChildProcess& program);

 private:
  UserSession FSession;
  XSession FX;
  std::unique_ptr<WindowManager> FManager;
};
