#include "tests/harness/KwinDesktop.h"

#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* InstalledKwin = "/usr/bin/kwin_wayland";

// One line for each native window: its process, caption, class (the app_id), whether it is
// active, whether it stands for another, its frame and its content; then a line that says the
// listing is whole. kwin's own windows and X clients (those with an X window id) are left out.
std::string ListingScript(const std::string& mark) {
  return "var active = workspace.activeClient;\n"
         "var clients = workspace.clientList();\n"
         "for (var i = 0; i < clients.length; ++i) {\n"
         "  var c = clients[i];\n"
         "  if (c.windowId) continue;\n"
         "  var f = c.frameGeometry, b = c.bufferGeometry;\n"
         "  print('" +
         mark +
         "\\t' + c.pid + '\\t' + c.caption + '\\t' + c.resourceClass +\n"
         "        '\\t' + (c === active) + '\\t' + c.transient + '\\t' + f.x + '\\t' + f.y + '\\t' "
         "+ f.width + '\\t' +\n"
         "        f.height + '\\t' + b.x + '\\t' + b.y + '\\t' + b.width + '\\t' + b.height);\n"
         "}\n"
         "print('" +
         mark + "\\tend');\n";
}

// The installed program copied without its file capability, where the user may run it.
fs::path UncappedKwin(const UserSession& session) {
  const fs::path copy = session.ProgramFolder() / "kwin_wayland";
  fs::copy_file(InstalledKwin, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return copy;
}

}  // namespace

KwinDesktop::KwinDesktop()
    : NestedCompositor(
          [](const UserSession& session, const std::string& display, const fs::path& started) {
            return std::vector<std::string>{UncappedKwin(session).string(),
                                            "--x11-display",
                                            display,
                                            "--xwayland",
                                            "--socket",
                                            "wayland-plinkar",
                                            "--no-lockscreen",
                                            "--width",
                                            std::to_string(OutputWidth),
                                            "--height",
                                            std::to_string(OutputHeight),
                                            started.string()};
          },
          // The script's prints go to the log only with its category on.
          {"QT_LOGGING_RULES=kwin_scripting.debug=true"}) {}

std::vector<DesktopWindow> KwinDesktop::NativeWindowsOf(ChildProcess& program) {
  const std::string name = "plinkar-listing-" + std::to_string(++FListings);
  const fs::path script = Session().RuntimeFolder() / (name + ".js");
  Session().User().WriteFile(script, ListingScript(name));
  RunTool({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
           "org.kde.kwin.Scripting.loadScript", "string:" + script.string(), "string:" + name});
  RunTool({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
           "org.kde.kwin.Scripting.start"});
  const std::string mark = "js: " + name + "\t";
  std::string log;
  if (!WaitUntil(screen_waits::StepTimeout, [&] {
        log = Compositor().Output();
        return log.find(mark + "end") != std::string::npos;
      }))
    throw std::runtime_error("kwin did not run the listing script:\n" + log);
  RunTool({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
           "org.kde.kwin.Scripting.unloadScript", "string:" + name});

  std::vector<DesktopWindow> windows;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(mark)) continue;
    const std::vector<std::string> f = TabFields(line.substr(4));
    if (f.size() != 14 || std::stol(f[1]) != program.Pid()) continue;
    const WindowGeometry frame{std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9])};
    const WindowGeometry content{std::stoi(f[10]), std::stoi(f[11]), std::stoi(f[12]),
                                 std::stoi(f[13])};
    DesktopWindow window{f[2],           Platform::Wayland, f[3], f[4] == "true",
                         f[5] == "true", content,           {}};
    // kwin draws the title bar above the content, inside the frame.
    if (content.Y > frame.Y)
      window.TitleBar = WindowGeometry{frame.X, frame.Y, frame.Width, content.Y - frame.Y};
    windows.push_back(window);
  }
  return windows;
}
