#include "tests/harness/SwayDesktop.h"

#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;

SwayDesktop::SwayDesktop(bool xwayland) {
  const fs::path config = Session().RuntimeFolder() / "sway.conf";
  // No input devices: the keys come from a virtual keyboard of ours.
  StartCompositor(
      [&](const fs::path& script) {
        // Sway splits its own commands at ';', so the names are told by a script.
        Session().User().WriteFile(config, "output HEADLESS-1 resolution " +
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
      "sway.log", {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
      {"SWAYSOCK"});

  // With no input devices the seat has a keyboard only while a virtual one exists; one that
  // comes and goes with each short wtype call loses keys.
  FKeyHolder = StartTool({"wtype", "-s", "600000"}, "key-holder.log");
  if (!WaitUntil(screen_waits::StartTimeout, [&] {
        return RunTool({"sh", "-c", "swaymsg -t get_seats | jq '.[0].capabilities >= 2'"})
            .starts_with("true");
      }))
    throw std::runtime_error("the seat got no keyboard");
}

void SwayDesktop::HeadlessScreen::Click(int, int) {
  throw std::runtime_error("sway runs without a pointer here; play by keyboard");
}

std::vector<SwayWindow> SwayDesktop::TreeOf(pid_t pid) const {
  const std::string filter =
      ".. | objects | select(.pid? == $pid) | [.id, .name, (.app_id // \"\"), .shell, "
      "(.window_properties.class // \"\"), .focused, (.window // 0), .rect.x + .window_rect.x, "
      ".rect.y + .window_rect.y, .window_rect.width, .window_rect.height, .rect.x, "
      "(if .window_rect.y > 0 then .rect.y else .rect.y - .deco_rect.height end), .rect.width, "
      "(if .window_rect.y > 0 then .window_rect.y else .deco_rect.height end)] | @tsv";
  std::istringstream lines(
      RunTool({"sh", "-c", "swaymsg -t get_tree | jq -r --argjson pid \"$1\" \"$2\"", "sh",
               std::to_string(pid), filter}));
  std::vector<SwayWindow> windows;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = TabFields(line);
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
  return XWayland().FocusedWindow() == window;
}

bool SwayDesktop::Command(const std::string& command) const {
  return RunTool({"sh", "-c", "swaymsg -r \"$1\" | jq 'all(.success)'", "sh", command})
      .starts_with("true");
}

void SwayDesktop::Keys(const std::vector<std::string>& arguments) const {
  std::vector<std::string> wtype = {"wtype"};
  wtype.insert(wtype.end(), arguments.begin(), arguments.end());
  RunTool(wtype);
}

Grab SwayDesktop::HeadlessScreen::GrabArea(const WindowGeometry& area) {
  // grim runs as the user, who may write in its own folders alone.
  const fs::path picture = FDesktop.Session().RuntimeFolder() / "grab.ppm";
  FDesktop.RunTool({"grim", "-t", "ppm", "-g",
                    std::to_string(area.X) + "," + std::to_string(area.Y) + " " +
                        std::to_string(area.Width) + "x" + std::to_string(area.Height),
                    picture.string()});
  return ReadPpm(ReadFileBytes(picture));
}

std::vector<DesktopWindow> SwayDesktop::HeadlessScreen::WindowsOf(ChildProcess& program) {
  // Sway's tree names no window's parent, and floats every window of a fixed size, the main
  // window too. The game's messages are captioned with its name alone, the main window with a
  // space before it.
  constexpr const char* MessageCaption = "Plinkar";
  std::vector<DesktopWindow> windows;
  for (const SwayWindow& w : FDesktop.TreeOf(program.Pid()))
    windows.push_back({w.Name, w.Shell == "xwayland" ? Platform::X : Platform::Wayland,
                       w.Shell == "xwayland" ? w.Class : w.AppId, w.Focused,
                       w.Name == MessageCaption, w.Content,
                       w.TitleBar.Height > 0 ? std::optional(w.TitleBar) : std::nullopt});
  return windows;
}
