#include "tests/harness/MutterDesktop.h"

#include <algorithm>
#include <optional>

#include "tests/harness/ScreenBoard.h"

namespace fs = std::filesystem;

namespace {

// The board panel's bevel is a pixel wide; inside it the panel is black to its edges.
constexpr int PanelBevel = 1;
constexpr Rgb24 Black = 0x000000;
// Qt rounds its frames' corners, blending them into what lies behind over a few pixels.
constexpr int RoundCorner = 4;

// The first place from the top left where a window of this size shows, its outline all in
// `border`, the colour of the borders Qt draws. A message may lie over the main window.
std::optional<std::pair<int, int>> Outlined(const Grab& screen, int width, int height,
                                            Rgb24 border) {
  if (width <= 2 * RoundCorner || height <= 2 * RoundCorner) return std::nullopt;
  for (int y = 0; y + height <= screen.Height(); ++y)
    for (int x = 0; x + width <= screen.Width(); ++x) {
      bool outline = true;
      for (int i = RoundCorner; i < width - RoundCorner && outline; ++i)
        outline = screen.At(x + i, y) == border && screen.At(x + i, y + height - 1) == border;
      for (int j = RoundCorner; j < height - RoundCorner && outline; ++j)
        outline = screen.At(x, y + j) == border && screen.At(x + width - 1, y + j) == border;
      if (outline) return std::pair{x, y};
    }
  return std::nullopt;
}

// The top left of the main window's own pixels, found by its board panel: the first row with
// the panel's black from edge to edge.
std::optional<std::pair<int, int>> MainContent(const Grab& screen) {
  const int run = BoardPanel.Width - 2 * PanelBevel;
  for (int y = 1; y < screen.Height(); ++y)
    for (int x = 0, length = 0; x < screen.Width(); ++x) {
      length = screen.At(x, y) == Black ? length + 1 : 0;
      const int start = x - run + 1;
      if (length == run && screen.At(start, y - 1) != Black)
        return std::pair{start - PanelBevel - BoardPanel.Left, y - PanelBevel - BoardPanel.Top};
    }
  return std::nullopt;
}

}  // namespace

MutterDesktop::MutterDesktop()
    : ProtocolLogCompositor(
          [](const UserSession&, const std::string& display, const fs::path& started) {
            return std::vector<std::string>{"env",           "DISPLAY=" + display, "mutter",
                                            "--nested",      "--wayland",          "--",
                                            started.string()};
          },
          {"MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(OutputWidth) + "x" +
           std::to_string(OutputHeight)},
          "mutter") {}

std::map<std::string, std::pair<int, int>> MutterDesktop::SurfacesOnScreen(
    ChildProcess&, const std::vector<Toplevel>& toplevels) {
  const auto main = std::find_if(toplevels.begin(), toplevels.end(),
                                 [](const Toplevel& toplevel) { return !toplevel.Transient; });
  if (main == toplevels.end()) return {};
  const Grab screen = Screen().GrabScreen();
  const std::optional<std::pair<int, int>> content = MainContent(screen);
  if (!content) return {};
  const std::pair<int, int> mainSurface{content->first - main->Content.X,
                                        content->second - main->Content.Y};
  // Qt draws the borders of every window of the program in one colour.
  const Rgb24 border =
      screen.At(mainSurface.first + main->Frame.X, content->second + main->Content.Height / 2);
  std::map<std::string, std::pair<int, int>> placed = {{main->Surface, mainSurface}};
  for (const Toplevel& toplevel : toplevels) {
    if (!toplevel.Transient) continue;
    if (const auto frame = Outlined(screen, toplevel.Frame.Width, toplevel.Frame.Height, border))
      placed[toplevel.Surface] = {frame->first - toplevel.Frame.X,
                                  frame->second - toplevel.Frame.Y};
  }
  return placed;
}
