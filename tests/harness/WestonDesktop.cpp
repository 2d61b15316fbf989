#include "tests/harness/WestonDesktop.h"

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
                                            "--xwayland",
                                            "--socket=wayland-plinkar",
                                            "--width=" + std::to_string(OutputWidth),
                                            "--height=" + std::to_string(OutputHeight),
                                            "--config=" + configuration.string()};
          },
          {}, "Weston") {}
