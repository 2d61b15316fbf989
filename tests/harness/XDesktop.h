#pragma once

// An X desktop: a private Xvfb, bare or with openbox framing the windows, its screen
// (XScreen.h), and the program as a client on it. Run as a test user's session, where the test
// runs as root and the server lets every local user in, root too, as it is started without a
// cookie; or run by the test itself, as its own user, with the program started as the test
// says.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/Desktop.h"
#include "tests/harness/WindowManager.h"
#include "tests/harness/XScreen.h"
#include "tests/harness/XServer.h"

class XDesktop : public Desktop {
 public:
  // Who frames the windows: no one, or openbox.
  enum class Manager { Bare, Openbox };
  // The desktop of a test user's session.
  explicit XDesktop(Manager manager, const std::string& userName = DesktopUserName);
  // The desktop the test runs itself, as its own user: it has no test user's session.
  struct RunByTheTest {};
  XDesktop(Manager manager, RunByTheTest);

  // Throws on a desktop run by the test itself.
  UserSession& Session() override;
  XScreen& Screen() override { return FScreen; }
  // An X desktop offers no Wayland socket: `displays` may not ask for one alone.
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  // The test's own start of a program on the server, as ProgramOnScreen gives it, its output
  // in `outputFile`; the test adds to it before it starts the program.
  ChildOptions ProgramOptions(const std::filesystem::path& program,
                              const std::filesystem::path& outputFile) const {
    return ProgramOnScreen(program, FX, outputFile);
  }

  XServer& X() { return FX; }

 private:
  std::optional<UserSession> FSession;
  XServer FX;
  XScreen FScreen{FX};
  std::unique_ptr<WindowManager> FManager;
};
