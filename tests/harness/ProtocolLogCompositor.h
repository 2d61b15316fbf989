#pragma once

// A nested compositor (see NestedCompositor.h) that tells no one of its native windows, as
// mutter without GNOME's shell and Weston do. They are read from the two ends a test can see:
// what the program says to the compositor (WAYLAND_DEBUG: titles, parents, sizes, the
// keyboard's coming and going), and where its windows show on the screen: the main window by
// its board, a message by its size and the borders Qt draws around it.

#include <filesystem>
#include <functional>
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

  std::vector<DesktopWindow> NativeWindowsOf(ChildProcess& program) override;
};
