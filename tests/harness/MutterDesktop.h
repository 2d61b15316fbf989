#pragma once

// GNOME's compositor, mutter, nested in a private Xvfb, its output the size
// MUTTER_DEBUG_DUMMY_MODE_SPECS gives it. Mutter without GNOME's shell tells no one where its
// native windows are: they are found on the screen, the main window by its board and a message
// by the borders Qt draws around it; the rest the program's protocol log tells (see
// ProtocolLogCompositor.h).

#include "tests/harness/ProtocolLogCompositor.h"

class MutterDesktop : public ProtocolLogCompositor {
 public:
  MutterDesktop();

 protected:
  std::map<std::string, std::pair<int, int>> SurfacesOnScreen(
      ChildProcess& program, const std::vector<Toplevel>& toplevels) override;
};
