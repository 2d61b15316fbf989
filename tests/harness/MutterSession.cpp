#include "tests/harness/MutterSession.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Smaller things on the screen than a message, the pointer say, are no window.
constexpr int SmallestWindow = 48;
// The board panel's bevel is a pixel wide; inside it the panel is black to its edges.
constexpr int PanelBevel = 1;
constexpr Rgb24 Black = 0x000000;
// Mutter dithers the desktop's gradient afresh as it paints: a pixel of it may change by a
// step or two in each channel.
constexpr int DitherSteps = 8;

bool Differs(Rgb24 a, Rgb24 b) {
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        DitherSteps)
      return true;
  return false;
}

bool Forced(Displays displays, const std::vector<std::string>& set) {
  return displays == Displays::WaylandOnly ||
         std::find(set.begin(), set.end(), "QT_QPA_PLATFORM=wayland") != set.end();
}

// A toplevel window as the program's protocol log tells of it.
struct Toplevel {
  std::string Surface;  // its wl_surface, which the keyboard enters
  std::string Title;
  std::string AppId;
  bool Transient = false;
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
      state.Toplevels[m[2]] = {surfaceOf[m[1]], {}, {}, false};
    } else if (std::regex_search(line, m, title)) {
      state.Toplevels[m[1]].Title = m[2];
    } else if (std::regex_search(line, m, appId)) {
      state.Toplevels[m[1]].AppId = m[2];
    } else if (std::regex_search(line, m, parent)) {
      state.Toplevels[m[1]].Transient = true;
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

bool Inside(int x, int y, const WindowGeometry& r) {
  return x >= r.X && y >= r.Y && x < r.X + r.Width && y < r.Y + r.Height;
}

// The bounding boxes of the places where the screen differs from the empty desktop outside
// `taken`, each one connected piece, largest first.
std::vector<WindowGeometry> StandingOut(const Grab& screen, const Grab& empty,
                                        const WindowGeometry& taken) {
  const int width = screen.Width(), height = screen.Height();
  std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) seen[y * width + x] = Inside(x, y, taken);
  std::vector<WindowGeometry> pieces;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (seen[y * width + x] || !Differs(screen.At(x, y), empty.At(x, y))) continue;
      int left = x, right = x, top = y, bottom = y;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[y * width + x] = 1;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
        for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py},
                                     std::pair{px, py + 1}, std::pair{px, py - 1}}) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[ny * width + nx] ||
              !Differs(screen.At(nx, ny), empty.At(nx, ny)))
            continue;
          seen[ny * width + nx] = 1;
          todo.push_back({nx, ny});
        }
      }
      if (right - left + 1 >= SmallestWindow && bottom - top + 1 >= SmallestWindow)
        pieces.push_back({left, top, right - left + 1, bottom - top + 1});
    }
  std::sort(pieces.begin(), pieces.end(), [](const WindowGeometry& a, const WindowGeometry& b) {
    return a.Width * a.Height > b.Width * b.Height;
  });
  return pieces;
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

// The window around its own pixels: the title bar and borders Qt draws, as far as they stand
// out from the desktop straight out from the middle of each side.
WindowGeometry Framed(const Grab& screen, const Grab& empty, const WindowGeometry& content) {
  const auto reach = [&](int x, int y, int dx, int dy) {
    int steps = 0;
    for (x += dx, y += dy; x >= 0 && y >= 0 && x < screen.Width() && y < screen.Height() &&
                           Differs(screen.At(x, y), empty.At(x, y));
         x += dx, y += dy)
      ++steps;
    return steps;
  };
  const int midX = content.X + content.Width / 2, midY = content.Y + content.Height / 2;
  const int left = reach(content.X, midY, -1, 0), top = reach(midX, content.Y, 0, -1);
  const int right = reach(content.X + content.Width - 1, midY, 1, 0);
  const int bottom = reach(midX, content.Y + content.Height - 1, 0, 1);
  return {content.X - left, content.Y - top, content.Width + left + right,
          content.Height + top + bottom};
}

}  // namespace

MutterSession::MutterSession()
    : NestedCompositor(
          [](const UserSession&, const std::string& display, const fs::path& started) {
            return std::vector<std::string>{"env",           "DISPLAY=" + display, "mutter",
                                            "--nested",      "--wayland",          "--",
                                            started.string()};
          },
          {"MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(OutputWidth) + "x" +
           std::to_string(OutputHeight)}) {
  // The desktop as it shows once it has painted, before any window.
  if (!WaitUntil(screen_waits::StartTimeout, [&] {
        FEmptyDesktop = GrabScreen();
        return FEmptyDesktop->At(0, 0) != Black;
      }))
    throw std::runtime_error("mutter's desktop does not show");
}

std::unique_ptr<ChildProcess> MutterSession::StartProgram(Displays displays,
                                                          const std::vector<std::string>& set) {
  std::vector<std::string> settings = set;
  if (Forced(displays, set)) settings.push_back("WAYLAND_DEBUG=client");
  return NestedCompositor::StartProgram(displays, settings);
}

std::string MutterSession::ProgramOutput(ChildProcess& program) {
  std::istringstream lines(program.Output());
  std::string own;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("[")) own += line + "\n";
  return own;
}

std::vector<DesktopWindow> MutterSession::NativeWindowsOf(ChildProcess& program) {
  const ProtocolState state = ReadProtocol(program.Output());
  if (state.Toplevels.empty()) return {};
  const Grab screen = GrabScreen();
  const std::optional<WindowGeometry> main = MainContent(screen);
  // A window not on the screen yet is none the desktop shows.
  if (!main) return {};
  // The main window tells how wide the title bars and borders that Qt draws are.
  const WindowGeometry mainFrame = Framed(screen, *FEmptyDesktop, *main);
  const int left = main->X - mainFrame.X, top = main->Y - mainFrame.Y;
  const int right = mainFrame.X + mainFrame.Width - main->X - main->Width;
  const int bottom = mainFrame.Y + mainFrame.Height - main->Y - main->Height;
  const std::vector<WindowGeometry> pieces = StandingOut(screen, *FEmptyDesktop, mainFrame);
  std::vector<DesktopWindow> windows;
  for (const auto& [id, toplevel] : state.Toplevels) {
    const WindowGeometry* piece = &mainFrame;
    if (toplevel.Transient) {
      if (pieces.empty()) continue;
      piece = &pieces.front();
    }
    const WindowGeometry content{piece->X + left, piece->Y + top, piece->Width - left - right,
                                 piece->Height - top - bottom};
    windows.push_back({toplevel.Title, Platform::Wayland, toplevel.AppId,
                       state.KeyboardOn == toplevel.Surface, toplevel.Transient, content,
                       WindowGeometry{content.X, piece->Y, content.Width, top}});
  }
  return windows;
}
