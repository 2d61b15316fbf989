#pragma once

// An X desktop of a test user's session: a private Xvfb run as the user, bare or with openbox
// framing the windows, its screen (XScreen.h), and the program as the user's client on it. The
// test itself must run as root; the server lets every local user in, root too, as it is
// started without a cookie.

#include <memory>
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
  explicit XDesktop(Manager manager, const std::string& userName = DesktopUserName);

  UserSession& Session() override { return FSession; }
  XScreen& Screen() override { return FScreen; }
  // An X desktop offers no Wayland socket: `displays` may not ask for one alone.
  std::unique_ptr<ChildProcess> StartProgram(Displays displays,
                                             const std::vector<std::string>& set = {}) override;
  XServer& X() { return FX; }

 private:
  UserSession FSession;
  XServer FX;
  XScreen FScreen{FX};
  std::unique_ptr<WindowManager> FManager;
};
