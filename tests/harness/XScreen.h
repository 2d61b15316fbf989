#pragma once

// The screen of an X server: a private Xvfb of the test's own or a test user's, bare or with a
// window manager framing the windows. Keys and clicks go in as from the server's devices,
// pictures come from its root window.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/GameScreen.h"
#include "tests/harness/XServer.h"

// The program's windows on an X server as a screen shows them: each one that names the
// process as its own, the keyboard where the server's focus is, and a title bar where a window
// manager's frame has one above it.
std::vector<DesktopWindow> WindowsOnX(const XServer& x, pid_t pid);

// The program started from any folder but its own, on the xcb platform of `x` as on a desktop:
// the game must find its files beside itself, and a test runner's offscreen choice must not
// reach it.
ChildOptions ProgramOnScreen(const std::filesystem::path& program, const XServer& x,
                             const std::filesystem::path& outputFile);

class XScreen : public GameScreen {
 public:
  explicit XScreen(XServer& x) : FX(x) {}

  std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override {
    return WindowsOnX(FX, program.Pid());
  }
  Grab GrabArea(const WindowGeometry& area) override { return FX.GrabArea(area); }
  Grab GrabScreen() override { return FX.GrabScreen(); }
  void PressKey(const std::string& keyName) override { FX.PressKey(keyName); }
  void Click(int x, int y) override { FX.Click(x, y); }

  // What a window manager sends when the player closes the program's main window.
  void CloseMainWindowOf(ChildProcess& program);

 private:
  XServer& FX;
};
