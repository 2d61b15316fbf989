/*
 * Puts an X desktop together in the order its parts need each other: the user's session if there
 * is one, the server run inside it, then openbox on that server. Programs start through the
 * session, so StartProgram throws on a desktop the test runs itself.
 */
#include "tests/harness/XDesktop.h"

#include <stdexcept>

XDesktop::XDesktop(Manager manager, const std::string& userName)
    : FSession(std::in_place, userName),
      FX([this](const std::vector<std::string>& command) { return FSession->InSession(command); }) {
  // The export comes before the window manager, which as the session's user takes its display from
  // the session.
  FSession->Export("DISPLAY=" + FX.DisplayName());
  if (manager == Manager::Openbox) FManager = std::make_unique<WindowManager>(FX, *FSession);
}

XDesktop::XDesktop(Manager manager, RunByTheTest) {
  if (manager == Manager::Openbox) FManager = std::make_unique<WindowManager>(FX);
}

UserSession& XDesktop::Session() {
  if (!FSession) throw std::logic_error("an X desktop the test runs itself has no user's session");
  return *FSession;
}

std::unique_ptr<ChildProcess> XDesktop::StartProgram(Displays displays,
                                                     const std::vector<std::string>& set) {
  if (displays == Displays::WaylandOnly)
    throw std::runtime_error("an X desktop has no Wayland socket to offer");
  return Session().StartProgram(set);
}
