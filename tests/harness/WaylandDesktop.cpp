/*
 * Keeps a compositor running inside a user session and hands its sockets to whatever must reach
 * it. A derived class calls StartCompositor first; the values told there become the display
 * settings for the program and the environment for tools. RunTool and StartTool then work against
 * the compositor, and XWayland opens the test's own X connection on first use. EndCompositor drops
 * that connection before stopping the compositor.
 */
#include "tests/harness/WaylandDesktop.h"

#include <sstream>

#include "tests/harness/ScreenWaits.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

WaylandDesktop::WaylandDesktop() : FSession(DesktopUserName) {}

WaylandDesktop::~WaylandDesktop() {
  // FSession is still whole here, so the compositor gets its orderly stop before the session's
  // destructor kills what remains.
  EndCompositor();
}

void WaylandDesktop::StartCompositor(
    const std::function<std::vector<std::string>(const fs::path& started)>& command,
    const std::string& logName, const std::vector<std::string>& set,
    const std::vector<std::string>& ownSockets) {
  // The order fixes the indexes below: 0 to 2 are these three, and the compositor's own sockets
  // follow from 3, so a lone SWAYSOCK is Told[3].
  std::vector<std::string> names = {"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"};
  names.insert(names.end(), ownSockets.begin(), ownSockets.end());
  UserSession::Compositor started = FSession.StartCompositor(command, names, logName, set);
  FCompositor = std::move(started.Process);
  FWaylandDisplay = started.Told[0];
  FXDisplay = started.Told[1];
  FXAuthority = started.Told[2];
  FToolSettings = {"WAYLAND_DISPLAY=" + FWaylandDisplay};
  for (std::size_t i = 0; i < ownSockets.size(); ++i)
    FToolSettings.push_back(ownSockets[i] + "=" + started.Told[3 + i]);
}

void WaylandDesktop::EndCompositor() {
  // XWayland goes with the compositor, and a connection of the test's own to it would end the
  // test too.
  FXWayland.reset();
  // Null when no compositor was started or its start threw.
  if (FCompositor) FCompositor->Stop(5s);
}

std::unique_ptr<ChildProcess> WaylandDesktop::StartProgram(Displays displays,
                                                           const std::vector<std::string>& set) {
  std::vector<std::string> settings;
  // XOnly leaves out the Wayland socket and WaylandOnly leaves out the X display; any other value
  // gives both.
  if (displays != Displays::XOnly) settings.push_back("WAYLAND_DISPLAY=" + FWaylandDisplay);
  if (displays != Displays::WaylandOnly) {
    settings.push_back("DISPLAY=" + FXDisplay);
    // An empty value means the compositor set no cookie file, and the variable is then left out.
    if (!FXAuthority.empty()) settings.push_back("XAUTHORITY=" + FXAuthority.string());
  }
  settings.insert(settings.end(), set.begin(), set.end());
  return FSession.StartProgram(settings);
}

std::string WaylandDesktop::RunTool(const std::vector<std::string>& command) const {
  const fs::path log = FSession.WorkFolder() / "tool.log";
  return RunForOutput({FSession.InSession(command, FToolSettings), "/", log, {}, {}},
                      screen_waits::StepTimeout);
}

std::unique_ptr<ChildProcess> WaylandDesktop::StartTool(const std::vector<std::string>& command,
                                                        const std::string& logName) const {
  return FSession.Start(command, logName, FToolSettings);
}

XServer& WaylandDesktop::XWayland() const {
  // An XWayland without a cookie admits its user alone; the test reads it as root.
  if (!FXWayland && FXAuthority.empty()) FSession.AdmitRootTo(FXDisplay);
  // Root must be admitted before this connects. The connection is kept, so later calls skip both
  // steps.
  if (!FXWayland) FXWayland = std::make_unique<XServer>(FXDisplay, FXAuthority);
  return *FXWayland;
}

std::vector<std::string> WaylandDesktop::TabFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  // Empty fields between tabs are kept, so positions hold: "a", tab, tab, "b" gives three fields.
  // A tab at the very end adds none, and an empty line gives an empty list.
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}
