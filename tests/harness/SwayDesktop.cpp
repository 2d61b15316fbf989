#include "tests/harness/SwayDesktop.h"

#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XServer.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

SwayDesktop::SwayDesktop(bool xwayland) : FSession(DesktopUserName) {
  const fs::path config = FSession.RuntimeFolder() / "sway.conf";
  // No input devices: the keys come from a virtual keyboard of ours.
  UserSession::Compositor started = FSession.StartCompositor(
      [&](const fs::path& script) {
        // Sway splits its own commands at ';', so the names are told by a script.
        FSession.User().WriteFile(config, "output HEADLESS-1 resolution " +
                                              std::to_string(OutputWidth) + "x" +
                                              std::to_string(OutputHeight) +
                                              " position 0,0\n"
                                              "xwayland " +
                                              std::string(xwayland ? "enable" : "disable") +
                                              "\n"
                                              "focus_follows_mouse no\n"
                                              "exec \"" +
                                              script.string() + "\"\n");
        return std::vector<std::string>{"sway", "--config", config.string()};
      },
      {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"}, "sway.log",
      {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
  FSway = std::move(started.Process);
  FWaylandDisplay = started.Told[0];
  FXDisplay = started.Told[1];
  FSwaySocket = started.Told[2];

  // With no input devices the seat has a keyboard only while a virtual one exists; one that
  // comes and goes with each short wtype call loses keys.
  FKeyHolder = std::make_unique<ChildProcess>(
      ChildOptions{{"wtype", "-s", "600000"},
                   "/",
                   FSession.WorkFolder() / "key-holder.log",
                   {"XDG_RUNTIME_DIR=" + FSession.RuntimeFolder().string(),
                    "WAYLAND_DISPLAY=" + FWaylandDisplay},
                   {"DISPLAY"}});
  if (!WaitUntil(screen_waits::StartTimeout, [&] {
        return Run({"sh", "-c", "swaymsg -t get_seats | jq '.[0].capabilities >= 2'"})
            .starts_with("true");
      }))
    throw std::runtime_error("the seat got no keyboard");
}

SwayDesktop::~SwayDesktop() {
  FXWayland.reset();
  // The key holder does not end with the compositor; sway ends its XWayland itself.
  FKeyHolder->Stop(2s);
  FSway->Stop(5s);
}

std::unique_ptr<ChildProcess> SwayDesktop::StartProgram(Displays displays,
                                                        const std::vector<std::string>& set) {
  std::vector<std::string> settings;
  if (displays != Displays::XOnly) settings.push_back("WAYLAND_DISPLAY=" + FWaylandDisplay);
  if (displays != Displays::WaylandOnly) settings.push_back("DISPLAY=" + FXDisplay);
  settings.insert(settings.end(), set.begin(), set.end());
  return FSession.StartProgram(settings);
}

void SwayDesktop::EndCompositor() {
  // XWayland goes with sway, and a connection of the test's own to it would end the test too.
  FXWayland.reset();
  FSway->Stop(5s);
}

void SwayDesktop::Click(int, int) {
  throw std::runtime_error("sway runs without a pointer here; play by keyboard");
}

std::string SwayDesktop::Run(const std::vector<std::string>& arguments) const {
  const fs::path log = FSession.WorkFolder() / "tool.log";
  return RunForOutput({arguments,
                       "/",
                       log,
                       {"XDG_RUNTIME_DIR=" + FSession.RuntimeFolder().string(),
                        "WAYLAND_DISPLAY=" + FWaylandDisplay, "SWAYSOCK=" + FSwaySocket},
                       {"DISPLAY"}},
                      screen_waits::StepTimeout);
}

std::vector<SwayWindow> SwayDesktop::TreeOf(pid_t pid) const {
  const std::string filter =
      ".. | objects | select(.pid? == $pid) | [.id, .name, (.app_id // \"\"), .shell, "
      "(.window_properties.class // \"\"), .focused, (.window // 0), .rect.x + .window_rect.x, "
      ".rect.y + .window_rect.y, .window_rect.width, .window_rect.height, .rect.x, "
      "(if .window_rect.y > 0 then .rect.y else .rect.y - .deco_rect.height end), .rect.width, "
      "(if .window_rect.y > 0 then .window_rect.y else .deco_rect.height end)] | @tsv";
  std::istringstream lines(
      Run({"sh", "-c", "swaymsg -t get_tree | jq -r --argjson pid \"$1\" \"$2\"", "sh",
           std::to_string(pid), filter}));
  std::vector<SwayWindow> windows;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 15) throw std::runtime_error("unexpected window line: " + line);
    windows.push_back({std::stol(f[0]),
                       f[1],
                       f[2],
                       f[3],
                       f[4],
                       f[5] == "true" && HasXFocus(std::stoul(f[6])),
                       {std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9]), std::stoi(f[10])},
                       {std::stoi(f[11]), std::stoi(f[12]), std::stoi(f[13]), std::stoi(f[14])}});
  }
  return windows;
}

std::optional<SwayWindow> SwayDesktop::TreeWindowOf(pid_t pid, const std::string& name) const {
  for (const SwayWindow& window : TreeOf(pid))
    if (window.Name == name) return window;
  return std::nullopt;
}

bool SwayDesktop::HasXFocus(unsigned long window) const {
  if (window == 0) return true;
  if (!FXWayland) {
    FSession.AdmitRootTo(FXDisplay);
    FXWayland = std::make_unique<XServer>(FXDisplay, fs::path());
  }
  return FXWayland->FocusedWindow() == window;
}

bool SwayDesktop::Command(const std::string& command) const {
  return Run({"sh", "-c", "swaymsg -r \"$1\" | jq 'all(.success)'", "sh", command})
      .starts_with("true");
}

void SwayDesktop::Keys(const std::vector<std::string>& arguments) const {
  std::vector<std::string> wtype = {"wtype"};
  wtype.insert(wtype.end(), arguments.begin(), arguments.end());
  Run(wtype);
}

Grab SwayDesktop::GrabArea(const WindowGeometry& area) {
  const fs::path picture = FSession.WorkFolder() / "grab.ppm";
  Run({"grim", "-t", "ppm", "-g",
       std::to_string(area.X) + "," + std::to_string(area.Y) + " " + std::to_string(area.Width) +
           "x" + std::to_string(area.Height),
       picture.string()});
  return ReadPpm(ReadFileBytes(picture));
}

std::vector<DesktopWindow> SwayDesktop::WindowsOf(ChildProcess& program) {
  // Sway's tree names no window's parent, and floats every window of a fixed size, the main
  // window too. The game's messages are captioned with its name alone, the main window with a
  // space before it.
  constexpr const char* MessageCaption = "Plinkar";
  std::vector<DesktopWindow> windows;
  for (const SwayWindow& w : TreeOf(program.Pid()))
    windows.push_back({w.Name, w.Shell == "xwayland" ? Platform::X : Platform::Wayland,
                       w.Shell == "xwayland" ? w.Class : w.AppId, w.Focused,
                       w.Name == MessageCaption, w.Content,
                       w.TitleBar.Height > 0 ? std::optional(w.TitleBar) : std::nullopt});
  return windows;
}
