#pragma once

// A Wayland compositor run for the test by an unprivileged test user in a session of the
// user's, with the XWayland it starts for X clients: what every compositor of the tests does
// alike. The compositor's start, the displays the program is given, the tools run as the user
// against the compositor, and the test's own connection to XWayland. Each compositor's file
// holds how it is started, how its screen is seen and how it tells of its windows. The test
// itself must run as root.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/Desktop.h"
#include "tests/harness/XServer.h"

class WaylandDesktop : public Desktop {
 public:
  // The compositor's one output.
  static constexpr int OutputWidth = 1024;
  static constexpr int OutputHeight = 768;

  ~WaylandDesktop() override;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  UserSession& Session() override { return FSession; }
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;

  // Ends the compositor under its clients, as a logout does; nothing can be asked of it
  // afterwards.
  void EndCompositor();

 protected:
  WaylandDesktop();

  // Starts the compositor as the user: `command` makes its command words from the path of a
  // script it is to run once it takes clients, which tells its sockets (see
  // UserSession::StartCompositor); `set` adds to its environment. `ownSockets` names the
  // compositor's own sockets beside WAYLAND_DISPLAY and DISPLAY, as SWAYSOCK, which every tool
  // run against it is given too.
  void StartCompositor(
      const std::function<std::vector<std::string>(const std::filesystem::path& started)>& command,
      const std::string& logName, const std::vector<std::string>& set,
      const std::vector<std::string>& ownSockets = {});

  // A tool run as the user in the session, against the compositor; its output. Throws when it
  // fails.
  std::string RunTool(const std::vector<std::string>& command) const;
  // A tool started so, for as long as the desktop runs; its output in `logName`.
  std::unique_ptr<ChildProcess> StartTool(const std::vector<std::string>& command,
                                          const std::string& logName) const;
  const ChildProcess& Compositor() const { return *FCompositor; }
  // The X server the compositor runs for its X clients, reached on first use: it may start
  // only when the first X client comes.
  XServer& XWayland() const;

  // The fields of a line a tool printed, split at its tabs.
  static std::vector<std::string> TabFields(const std::string& line);

 private:
  UserSession FSession;
  std::unique_ptr<ChildProcess> FCompositor;
  std::string FWaylandDisplay;
  std::string FXDisplay;
  std::filesystem::path FXAuthority;
  std::vector<std::string> FToolSettings;  // the compositor's sockets, as NAME=VALUE
  mutable std::unique_ptr<XServer> FXWayland;
};
