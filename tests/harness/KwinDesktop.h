#pragma once

// KDE's compositor, kwin, nested in a private Xvfb (see NestedCompositor.h). The installed
// kwin_wayland carries a file capability a test user may not take, so it would not start as
// one; a copy of it without the capability runs. kwin tells of its windows through a script
// of ours, loaded over its D-Bus interface, that prints them to its log.

#include <string>
#include <vector>

#include "tests/harness/NestedCompositor.h"

class KwinDesktop : public NestedCompositor {
 public:
  KwinDesktop();

 protected:
  std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) override;

 private:
  int FListings = 0;
};
