#pragma once

// A real window manager (openbox, from Debian's packages) on a session's display, with a
// configuration of its own: the program's windows get frames with title bars, placement and
// focus as on a player's desktop.

#include <memory>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/XSession.h"
#include "tests/support/TemporaryFolder.h"

class WindowManager {
 public:
  // Returns once the window manager has taken over the screen; throws when it does not.
  explicit WindowManager(const XSession& session);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  TemporaryFolder FFolder;
  std::unique_ptr<ChildProcess> FProcess;
};
