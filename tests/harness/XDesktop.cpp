#include "tests/harness/XDesktop.h"

#include <stdexcept>

XDesktop::XDesktop(Manager manager, const std::string& userName)
    : FSession(userName),
      FX([this](const std::vector<std::string>& command) { return FSession.InSession(command); }) {
  FSession.Export("DISPLAY=" + FX.DisplayName());
  if (manager == Manager::Openbox) FManager = std::make_unique<WindowManager>(FX, FSession);
}

std::unique_ptr<ChildProcess> XDesktop::StartProgram(Displays displays,
                                                     const std::vector<std::string>& set) {
  if (displays == Displays::WaylandOnly)
    throw std::runtime_error("an X desktop has no Wayland socket to offer");
  return FSession.StartProgram(set);
}
