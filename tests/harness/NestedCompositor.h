#pragma once

// A Wayland compositor of a desktop session, nested in a private Xvfb as a window of its own
// and run by an unprivileged test user under a session bus of the user's, with its XWayland
// for X clients. Keys and clicks go in through the X server as from a device there; pictures
// come from the X server's root window, where the compositor's output lies at the top left.
// The X clients' windows are read off its XWayland; each compositor tells of its native
// windows in its own way. The test itself must run as root.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/Desktop.h"
#include "tests/harness/XServer.h"

class NestedCompositor : public Desktop {
 public:
  static constexpr int OutputWidth = 1024;
  static constexpr int OutputHeight = 768;

  ~NestedCompositor() override;
  NestedCompositor(const NestedCompositor&) = delete;
  NestedCompositor& operator=(const NestedCompositor&) = delete;

  UserSession& Session() override { return FSession; }
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  std::vector<DesktopWindow> WindowsOf(ChildProcess& program) override;
  Grab GrabArea(const WindowGeometry& area) override { return FScreen.GrabArea(area); }
  Grab GrabScreen() override { return GrabArea({0, 0, OutputWidth, OutputHeight}); }
  void PressKey(const std::string& keyName) override { FScreen.PressKey(keyName); }
  void Click(int x, int y) override { FScreen.Click(x, y); }

 protected:
  // `command` starts the compositor in the session on the X server `display` and has it run
  // `started`, a script that tells the sockets, once it takes clients (see
  // UserSession::StartCompositor); `set` adds to its environment.
  NestedCompositor(const std::function<std::vector<std::string>(
                       const UserSession& session, const std::string& display,
                       const std::filesystem::path& started)>& command,
                   const std::vector<std::string>& set);

  // The program's windows on the compositor's own protocol.
  virtual std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) = 0;
  // A tool run as the user in the session, against the compositor; its output. Throws when it
  // fails.
  std::string RunInSession(const std::vector<std::string>& command) const;
  const ChildProcess& Compositor() const { return *FCompositor; }

 private:
  // The X server the compositor runs for its X clients, reached on first use: it may start
  // only when the first X client comes.
  XServer& XWayland();

  XServer FScreen;  // the Xvfb the compositor shows its output on
  UserSession FSession;
  std::unique_ptr<ChildProcess> FCompositor;
  std::string FWaylandDisplay;
  std::string FXDisplay;
  std::filesystem::path FXAuthority;
  std::unique_ptr<XServer> FXWayland;
};
