#include "tests/harness/WindowManager.h"
#include "tools/FileBytes.h"

#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto StartTimeout = 10s;
constexpr auto StopGrace = 5s;

// Focus goes to new windows and stays put under the pointer; windows that ask for a place get
// it; the stock theme's title bar with the window icon, the caption and three buttons.
constexpr const char* Configuration = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <placement>
    <policy>Smart</policy>
  </placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <font place="ActiveWindow"><name>sans</name><size>9</size><weight>bold</weight></font>
    <font place="InactiveWindow"><name>sans</name><size>9</size><weight>bold</weight></font>
  </theme>
  <desktops><number>1</number></desktops>
</openbox_config>
)";

}  // namespace

WindowManager::WindowManager(const XServer& session)
    : FFolder(std::make_unique<TemporaryFolder>()) {
  const fs::path folder = FFolder->Path();
  // Its own home and configuration folders: nothing of the user's desktop reaches the test.
  Start(session, folder, [&](const std::vector<std::string>& command) {
    return std::make_unique<ChildProcess>(
        ChildOptions{command,
                     folder,
                     folder / "openbox.log",
                     {"DISPLAY=" + session.DisplayName(), "HOME=" + folder.string(),
                      "XDG_CONFIG_HOME=" + (folder / "config").string()},
                     {}});
  });
}

WindowManager::WindowManager(const XServer& session, const UserSession& user) {
  Start(session, user.HomeFolder(), [&](const std::vector<std::string>& command) {
    return user.Start(command, "openbox.log");
  });
}

void WindowManager::Start(
    const XServer& session, const fs::path& folder,
    const std::function<std::unique_ptr<ChildProcess>(const std::vector<std::string>& command)>&
        run) {
  const fs::path config = folder / "openbox-rc.xml";
  WriteFileBytes(config, Configuration);
  fs::permissions(config, fs::perms::others_read, fs::perm_options::add);
  FProcess = run({"openbox", "--sm-disable", "--config-file", config.string()});
  if (!WaitUntil(StartTimeout,
                 [&] { return session.WindowManagerRuns() || !FProcess->Running(); }) ||
      !FProcess->Running())
    throw std::runtime_error("openbox did not take over the screen; its output:\n" +
                             FProcess->Output());
}

WindowManager::~WindowManager() {
  FProcess->Stop(StopGrace);
}
