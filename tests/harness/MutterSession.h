#pragma once

// GNOME's compositor, mutter, nested in a private Xvfb (see NestedCompositor.h), its output
// the size MUTTER_DEBUG_DUMMY_MODE_SPECS gives it. Mutter without GNOME's shell tells no one
// of its native windows, so they are read from the two ends a test can see: what the program
// says to the compositor (WAYLAND_DEBUG: titles, parents, the keyboard's coming and going),
// and where its windows stand out from the empty desktop on the screen.

#include <optional>
#include <string>
#include <vector>

#include "tests/harness/NestedCompositor.h"

class MutterSession : public NestedCompositor {
 public:
  MutterSession();

  // A program that may go native tells of its windows in its output.
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  // The program's output without what it told the compositor.
  std::string ProgramOutput(ChildProcess& program) override;

 protected:
  std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) override;

 private:
  std::optional<Grab> FEmptyDesktop;
};
