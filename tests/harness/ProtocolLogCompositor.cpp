#include "tests/harness/ProtocolLogCompositor.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

// The board panel's bevel is a pixel wide; inside it the panel is black to its edges.
constexpr int PanelBevel = 1;
constexpr Rgb24 Black = 0x000000;
// Qt rounds its frames' corners, blending them into what lies behind over a few pixels.
constexpr int RoundCorner = 4;

bool Forced(Displays displays, const std::vector<std::string>& set) {
  return displays == Displays::WaylandOnly ||
         std::find(set.begin(), set.end(), "QT_QPA_PLATFORM=wayland") != set.end();
}

// A toplevel window as the program's protocol log tells of it.
struct Toplevel {
  std::string Surface;     // its wl_surface, which the keyboard enters
  std::string XdgSurface;  // its xdg_surface, which tells its size
  std::string Title;
  std::string AppId;
  bool Transient = false;
  // The window's size with the title bar and borders Qt draws, as last told.
  int Width = 0;
  int Height = 0;
};

struct ProtocolState {
  std::map<std::string, Toplevel> Toplevels;  // by xdg_toplevel
  std::string KeyboardOn;                     // the wl_surface with the keyboard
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
      R"(-> (xdg_surface@\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\))");
  static const std::regex destroyed(R"(-> (xdg_toplevel@\d+)\.destroy\(\))");
  static const std::regex enter(R"(wl_keyboard@\d+\.enter\(\d+, (wl_surface@\d+),)");
  static const std::regex leave(R"(wl_keyboard@\d+\.leave\(\d+, (wl_surface@\d+)\))");
  ProtocolState state;
  std::map<std::string, std::string> surfaceOf;  // xdg_surface to wl_surface
  std::istringstream lines(log);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("[")) continue;
    if (std::regex_search(line, m, xdgSurface)) {
      surfaceOf[m[1]] = m[2];
    } else if (std::regex_search(line, m, toplevel)) {
      state.Toplevels[m[2]] = {surfaceOf[m[1]], m[1], {}, {}, false, 0, 0};
    } else if (std::regex_search(line, m, title)) {
      state.Toplevels[m[1]].Title = m[2];
    } else if (std::regex_search(line, m, appId)) {
      state.Toplevels[m[1]].AppId = m[2];
    } else if (std::regex_search(line, m, parent)) {
      state.Toplevels[m[1]].Transient = true;
    } else if (std::regex_search(line, m, geometry)) {
      for (auto& [id, window] : state.Toplevels)
        if (window.XdgSurface == m[1].str())
          window.Width = std::stoi(m[2]), window.Height = std::stoi(m[3]);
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

// The first place from the top left where a window of this size shows, its outline all in
// `border`, the colour of the borders Qt draws. A message may lie over the main window.
std::optional<WindowGeometry> Outlined(const Grab& screen, int width, int height, Rgb24 border) {
  if (width <= 2 * RoundCorner || height <= 2 * RoundCorner) return std::nullopt;
  for (int y = 0; y + height <= screen.Height(); ++y)
    for (int x = 0; x + width <= screen.Width(); ++x) {
      bool outline = true;
      for (int i = RoundCorner; i < width - RoundCorner && outline; ++i)
        outline = screen.At(x + i, y) == border && screen.At(x + i, y + height - 1) == border;
      for (int j = RoundCorner; j < height - RoundCorner && outline; ++j)
        outline = screen.At(x, y + j) == border && screen.At(x + width - 1, y + j) == border;
      if (outline) return WindowGeometry{x, y, width, height};
    }
  return std::nullopt;
}

// The main window's own pixels, found by its board panel: the first row with the panel's
// black from edge to edge.
std::optional<WindowGeometry> MainContent(const Grab& screen) {
  const int run = BoardPanel.Width - 2 * PanelBevel;
  for (int y = 1; y < screen.Height(); ++y)
    for (int x = 0, length = 0; x < screen.Width(); ++x) {
      length = screen.At(x, y) == Black ? length + 1 : 0;
      const int start = x - run + 1;
      if (length == run && screen.At(start, y - 1) != Black)
        return WindowGeometry{start - PanelBevel - BoardPanel.Left, y - PanelBevel - BoardPanel.Top,
                              SidePanel.Left + SidePanel.Width, BoardPanel.Top + BoardPanel.Height};
    }
  return std::nullopt;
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
  const auto mainLevel = std::find_if(state.Toplevels.begin(), state.Toplevels.end(),
                                      [](const auto& level) { return !level.second.Transient; });
  // A window not on the screen yet is none the desktop shows.
  if (mainLevel == state.Toplevels.end() || mainLevel->second.Width == 0) return {};
  const Grab screen = Screen().GrabScreen();
  const std::optional<WindowGeometry> main = MainContent(screen);
  if (!main) return {};
  // Qt draws its own title bars as a bar above the window and borders of one width on its
  // other sides; the main window's size around its own pixels tells how wide they are.
  const int side = (mainLevel->second.Width - main->Width) / 2;
  const int top = mainLevel->second.Height - main->Height - side;
  const WindowGeometry mainFrame{main->X - side, main->Y - top, mainLevel->second.Width,
                                 mainLevel->second.Height};
  const Rgb24 border = screen.At(mainFrame.X, main->Y + main->Height / 2);
  std::vector<DesktopWindow> windows;
  for (const auto& [id, toplevel] : state.Toplevels) {
    std::optional<WindowGeometry> frame = mainFrame;
    if (toplevel.Transient) {
      frame = Outlined(screen, toplevel.Width, toplevel.Height, border);
      if (!frame) continue;
    }
    const WindowGeometry content{frame->X + side, frame->Y + top, frame->Width - 2 * side,
                                 frame->Height - top - side};
    windows.push_back({toplevel.Title, Platform::Wayland, toplevel.AppId,
                       state.KeyboardOn == toplevel.Surface, toplevel.Transient, content,
                       WindowGeometry{content.X, frame->Y, content.Width, top}});
  }
  return windows;
}
