#pragma once

// A real window manager (openbox, from Debian's packages) on a session's display, with a
// configuration of its own: the program's windows get frames with title bars, placement and
// focus as on a player's desktop.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/UserSession.h"
#include "tests/harness/XServer.h"
#include "tests/support/TemporaryFolder.h"

class WindowManager {
 public:
  // Returns once the window manager has taken over the screen; throws when it does not. The
  // test runs it itself, with a home and configuration of a folder of its own.
  explicit WindowManager(const XServer& session);
  // The same run as the session's user on the display it exports, as its desktop runs it.
  WindowManager(const XServer& session, const UserSession& user);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  // The configuration in `folder`, and the window manager started from it with `run`.
  void Start(
      const XServer& session, const std::filesystem::path& folder,
      const std::function<std::unique_ptr<ChildProcess>(const std::vector<std::string>& command)>&
          run);

  std::unique_ptr<TemporaryFolder> FFolder;
  std::unique_ptr<ChildProcess> FProcess;
};
