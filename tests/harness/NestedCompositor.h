#pragma once

// A Wayland compositor of a desktop session (see WaylandDesktop.h), nested in a private Xvfb
// as a window of its own and run under a session bus of the user's. Keys and clicks go in
// through the X server as from a device there; pictures come from the X server's root window,
// where the compositor's output lies at the top left. The X clients' windows are read off its
// XWayland; each compositor tells of its native windows in its own way.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/WaylandDesktop.h"
#include "tests/harness/XServer.h"

class NestedCompositor : public WaylandDesktop {
 public:
  ~NestedCompositor() override;

  GameScreen& Screen() override { return FScreen; }

 protected:
  // `command` starts the compositor on the X server `display` and has it run `started`, as
  // WaylandDesktop::StartCompositor's; `set` adds to its environment.
  NestedCompositor(const std::function<std::vector<std::string>(
                       const UserSession& session, const std::string& display,
                       const std::filesystem::path& started)>& command,
                   const std::vector<std::string>& set);

  // The program's windows on the compositor's own protocol.
  virtual std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) = 0;

 private:
  // The Xvfb's screen, with the windows the compositor shows on it.
  class OutputScreen : public GameScreen {
   public:
    explicit OutputScreen(NestedCompositor& desktop) : FDesktop(desktop) {}
    std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override;
    Grab GrabArea(const WindowGeometry& area) override { return FDesktop.FOutput.GrabArea(area); }
    Grab GrabScreen() override { return GrabArea({0, 0, OutputWidth, OutputHeight}); }
    void PressKey(const std::string& keyName) override { FDesktop.FOutput.PressKey(keyName); }
    void Click(int x, int y) override { FDesktop.FOutput.Click(x, y); }

   private:
    NestedCompositor& FDesktop;
  };

  XServer FOutput;  // the Xvfb the compositor shows its output on
  OutputScreen FScreen{*this};
};
