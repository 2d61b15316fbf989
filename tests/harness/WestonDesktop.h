#pragma once

// Weston, the reference compositor, nested in a private Xvfb as a window of its X11 backend,
// with its desktop shell and XWayland. A configuration of the session's own gives it a plain
// desktop without a panel, no animations and no screen lock. Where it shows the native windows
// its scene graph tells, a debug stream of its own (weston-debug), with each view's process and
// surface; the rest the program's protocol log tells (see ProtocolLogCompositor.h).

#include "tests/harness/ProtocolLogCompositor.h"

class WestonDesktop : public ProtocolLogCompositor {
 public:
  WestonDesktop();

 protected:
  std::map<std::string, std::pair<int, int>> SurfacesOnScreen(
      ChildProcess& program, const std::vector<Toplevel>& toplevels) override;
};
