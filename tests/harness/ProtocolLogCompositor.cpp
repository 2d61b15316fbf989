#include "tests/harness/ProtocolLogCompositor.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

// What a compositor shows before it paints its desktop.
constexpr Rgb24 Black = 0x000000;

bool Forced(Displays displays, const std::vector<std::string>& set) {
  return displays == Displays::WaylandOnly ||
         std::find(set.begin(), set.end(), "QT_QPA_PLATFORM=wayland") != set.end();
}

// A toplevel window as the log tells of it so far.
struct LoggedToplevel {
  std::string XdgSurface;  // its xdg_surface, which tells its window geometry
  std::string Title;
  std::string AppId;
  bool Transient = false;
  WindowGeometry Frame;  // as last told; empty before the first time
};

struct ProtocolState {
  std::map<std::string, LoggedToplevel> Toplevels;  // by xdg_toplevel
  std::map<std::string, std::string> SurfaceOf;     // xdg_surface to wl_surface
  std::map<std::string, WindowGeometry> Opaque;     // by wl_surface, as last told
  std::string KeyboardOn;                           // the wl_surface with the keyboard
};

// Follows the log from the start: the compositor reuses the ids of destroyed objects.
ProtocolState ReadProtocol(const std::string& log) {
  static const std::regex xdgSurface(
      R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id (xdg_surface@\d+), (wl_surface@\d+)\))");
  static const std::regex toplevel(
      R"(-> (xdg_surface@\d+)\.get_toplevel\(new id (xdg_toplevel@\d+)\))");
  static const std::regex title(R"re(-> (xdg_toplevel@\d+)\.set_title\("(.*)"\))re");
  static const std::regex appId(R"re(-> (xdg_toplevel@\d+)\.set_app_id\("(.*)"\))re");
  static const std::regex parent(R"(-> (xdg_toplevel@\d+)\.set_parent\(xdg_toplevel@\d+\))");
  static const std::regex geometry(
      R"(-> (xdg_surface@\d+)\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\))");
  // Qt tells its opaque region as one rectangle: the window inside its title bar and borders.
  static const std::regex regionAdd(R"(-> (wl_region@\d+)\.add\((-?\d+), (-?\d+), (\d+), (\d+)\))");
  static const std::regex opaque(
      R"(-> (wl_surface@\d+)\.set_opaque_region\((wl_region@\d+|nil)\))");
  static const std::regex destroyed(R"(-> (xdg_toplevel@\d+)\.destroy\(\))");
  static const std::regex enter(R"(wl_keyboard@\d+\.enter\(\d+, (wl_surface@\d+),)");
  static const std::regex leave(R"(wl_keyboard@\d+\.leave\(\d+, (wl_surface@\d+)\))");
  ProtocolState state;
  std::map<std::string, WindowGeometry> regions;
  const auto rectangle = [](const std::smatch& m) {
    return WindowGeometry{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
  };
  std::istringstream lines(log);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("[")) continue;
    if (std::regex_search(line, m, xdgSurface)) {
      state.SurfaceOf[m[1]] = m[2];
    } else if (std::regex_search(line, m, toplevel)) {
      state.Toplevels[m[2]] = {m[1], {}, {}, false, {}};
    } else if (std::regex_search(line, m, title)) {
      state.Toplevels[m[1]].Title = m[2];
    } else if (std::regex_search(line, m, appId)) {
      state.Toplevels[m[1]].AppId = m[2];
    } else if (std::regex_search(line, m, parent)) {
      state.Toplevels[m[1]].Transient = true;
    } else if (std::regex_search(line, m, geometry)) {
      for (auto& [id, window] : state.Toplevels)
        if (window.XdgSurface == m[1].str()) window.Frame = rectangle(m);
    } else if (std::regex_search(line, m, regionAdd)) {
      regions[m[1]] = rectangle(m);
    } else if (std::regex_search(line, m, opaque)) {
      if (m[2] == "nil")
        state.Opaque.erase(m[1]);
      else
        state.Opaque[m[1]] = regions[m[2]];
    } else if (std::regex_search(line, m, destroyed)) {
      state.Toplevels.erase(m[1]);
    } else if (std::regex_search(line, m, enter)) {
      state.KeyboardOn = m[1];
    } else if (std::regex_search(line, m, leave)) {
      if (state.KeyboardOn == m[1].str()) state.KeyboardOn.clear();
    }
  }
  return state;
}

}  // namespace

ProtocolLogCompositor::ProtocolLogCompositor(
    const std::function<std::vector<std::string>(
        const UserSession& session, const std::string& display, const fs::path& started)>& command,
    const std::vector<std::string>& set, const std::string& name)
    : NestedCompositor(command, set) {
  if (!WaitUntil(screen_waits::StartTimeout,
                 [&] { return Screen().GrabScreen().At(0, 0) != Black; }))
    throw std::runtime_error(name + "'s desktop does not show");
}

std::unique_ptr<ChildProcess> ProtocolLogCompositor::StartProgram(
    Displays displays, const std::vector<std::string>& set) {
  std::vector<std::string> settings = set;
  if (Forced(displays, set)) settings.push_back("WAYLAND_DEBUG=client");
  return NestedCompositor::StartProgram(displays, settings);
}

std::string ProtocolLogCompositor::ProgramOutput(ChildProcess& program) {
  std::istringstream lines(program.Output());
  std::string own;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("[")) own += line + "\n";
  return own;
}

std::vector<DesktopWindow> ProtocolLogCompositor::NativeWindowsOf(ChildProcess& program) {
  const ProtocolState state = ReadProtocol(program.Output());
  // Qt draws one title bar and the same borders around every window of the program, and tells
  // where a window's own pixels lie on its surface (the opaque region) once a window: a message
  // it shows on a surface made anew keeps them untold.
  std::optional<WindowGeometry> frame, inside;
  for (const auto& [id, logged] : state.Toplevels) {
    const auto opaque = state.Opaque.find(state.SurfaceOf.at(logged.XdgSurface));
    if (logged.Frame.Width > 0 && opaque != state.Opaque.end())
      frame = logged.Frame, inside = opaque->second;
  }
  if (!frame) return {};
  std::vector<Toplevel> toplevels;
  for (const auto& [id, logged] : state.Toplevels) {
    // A window that has not told its size is none the desktop shows yet.
    if (logged.Frame.Width == 0) continue;
    const WindowGeometry content{logged.Frame.X + inside->X - frame->X,
                                 logged.Frame.Y + inside->Y - frame->Y,
                                 logged.Frame.Width - (frame->Width - inside->Width),
                                 logged.Frame.Height - (frame->Height - inside->Height)};
    toplevels.push_back({state.SurfaceOf.at(logged.XdgSurface), logged.Title, logged.AppId,
                         logged.Transient, logged.Frame, content});
  }
  const std::map<std::string, std::pair<int, int>> placed = SurfacesOnScreen(program, toplevels);
  std::vector<DesktopWindow> windows;
  for (const Toplevel& toplevel : toplevels) {
    const auto at = placed.find(toplevel.Surface);
    if (at == placed.end()) continue;
    const auto [x, y] = at->second;
    const WindowGeometry content{x + toplevel.Content.X, y + toplevel.Content.Y,
                                 toplevel.Content.Width, toplevel.Content.Height};
    // Qt draws its title bar above the window's own pixels, inside the window geometry.
    windows.push_back({toplevel.Title, Platform::Wayland, toplevel.AppId,
                       state.KeyboardOn == toplevel.Surface, toplevel.Transient, content,
                       WindowGeometry{content.X, y + toplevel.Frame.Y, content.Width,
                                      toplevel.Content.Y - toplevel.Frame.Y}});
  }
  return windows;
}
