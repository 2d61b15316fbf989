#include "tests/harness/WestonDesktop.h"

#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The desktop shell's defaults would show a clock that changes the screen as it goes, fade and
// zoom windows in and out, and lock the screen after a while.
std::string Configuration(const fs::path& started) {
  return "[core]\n"
         "idle-time=0\n"
         "[shell]\n"
         "background-color=0xff3a5f7a\n"
         "panel-position=none\n"
         "locking=false\n"
         "animation=none\n"
         "close-animation=none\n"
         "startup-animation=none\n"
         "focus-animation=none\n"
         "[autolaunch]\n"
         "path=" +
         started.string() + "\n";
}

}  // namespace

WestonDesktop::WestonDesktop()
    : ProtocolLogCompositor(
          [](const UserSession& session, const std::string& display, const fs::path& started) {
            const fs::path configuration = session.RuntimeFolder() / "weston.ini";
            session.User().WriteFile(configuration, Configuration(started));
            return std::vector<std::string>{"env",
                                            "DISPLAY=" + display,
                                            "weston",
                                            "--backend=x11-backend.so",
                                            "--use-pixman",
                                            "--debug",
                                            "--xwayland",
                                            "--socket=wayland-plinkar",
                                            "--width=" + std::to_string(OutputWidth),
                                            "--height=" + std::to_string(OutputHeight),
                                            "--config=" + configuration.string()};
          },
          {}, "Weston") {}

// The scene graph tells of each view on a line of its own, its place on the next:
//   View 0 (role xdg_toplevel, PID 30943, surface ID 22, top-level window 'Plinkar' of ...):
//           position: (761, 616) -> (977, 731)
// The surface IDs are the program's own wl_surface ids.
std::map<std::string, std::pair<int, int>> WestonDesktop::SurfacesOnScreen(
    ChildProcess& program, const std::vector<Toplevel>&) {
  static const std::regex view(R"(View \d+ \(role xdg_toplevel, PID (\d+), surface ID (\d+),)");
  static const std::regex position(R"(position: \((-?\d+), (-?\d+)\) ->)");
  std::istringstream lines(RunTool({"weston-debug", "scene-graph"}));
  std::map<std::string, std::pair<int, int>> placed;
  std::string surface;
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, m, view)) {
      surface = std::stol(m[1]) == program.Pid() ? "wl_surface@" + m[2].str() : "";
    } else if (!surface.empty() && std::regex_search(line, m, position)) {
      placed[surface] = {std::stoi(m[1]), std::stoi(m[2])};
      surface.clear();
    }
  }
  return placed;
}
