#pragma once

// A nested compositor (see NestedCompositor.h) that tells no one of its native windows, as
// mutter without GNOME's shell and Weston do. What the program says to the compositor
// (WAYLAND_DEBUG) tells the rest: each window's title, app_id and parent, its size with the
// title bar and borders Qt draws (the window geometry), how wide those are (the opaque region
// Qt gives the compositor: the window inside them), and the keyboard's coming and going. Each
// compositor tells in its own way where the windows' surfaces lie on the screen.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/NestedCompositor.h"

class ProtocolLogCompositor : public NestedCompositor {
 public:
  // A program that may go native tells of its windows in its output.
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  // The program's output without what it told the compositor.
  std::string ProgramOutput(ChildProcess& program) override;

 protected:
  // As NestedCompositor's, and returns once the compositor, `name` in errors, has painted its
  // desktop, which must not be black.
  ProtocolLogCompositor(const std::function<std::vector<std::string>(
                            const UserSession& session, const std::string& display,
                            const std::filesystem::path& started)>& command,
                        const std::vector<std::string>& set, const std::string& name);

  // A toplevel window of the program's that the compositor may show: it has told its size.
  // Places are on its surface, from the surface's top left.
  struct Toplevel {
    std::string Surface;  // its wl_surface, as "wl_surface@16"
    std::string Title;
    std::string AppId;
    bool Transient = false;
    WindowGeometry Frame;    // the window with Qt's title bar and borders
    WindowGeometry Content;  // the window's own pixels
  };
  // Where on the screen the top left of each window's surface lies, by its wl_surface; a
  // window the screen does not show is left out.
  virtual std::map<std::string, std::pair<int, int>> SurfacesOnScreen(
      ChildProcess& program, const std::vector<Toplevel>& toplevels) = 0;

  std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) override;
};
