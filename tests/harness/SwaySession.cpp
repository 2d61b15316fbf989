/*
 * Runs a headless sway as a test user and drives programs on it from outside. The constructor
 * makes the user's folders, starts sway, learns its socket names from a script that sway runs, and
 * then keeps a virtual keyboard alive. After that CopyProgram has to come before StartProgram.
 * Windows, keys, commands and pictures all go through Run, which calls a command line tool with
 * those socket names and returns what it printed.
 */
#include "tests/harness/SwaySession.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Sway splits its own commands at ';', so the socket names are written by a script of ours.
constexpr const char* StartedScript =
    "#!/bin/sh\n"
    "{ echo \"$WAYLAND_DISPLAY\"; echo \"$DISPLAY\"; echo \"$SWAYSOCK\"; } "
    ">\"$XDG_RUNTIME_DIR/sockets.tmp\"\n"
    "mv \"$XDG_RUNTIME_DIR/sockets.tmp\" \"$XDG_RUNTIME_DIR/sockets\"\n";

// A binary PPM picture as grim writes it.
Grab ReadPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Just one whitespace byte parts the header from the pixels. Skipping more could swallow a first
  // pixel byte that happens to look like a space.
  in.get();
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
    throw std::runtime_error("grim wrote no 8-bit PPM picture");
  // For the header "P6\n2 1\n255\n" this is 11, and a picture of 2 by 1 then needs at least 11 + 6
  // = 17 bytes.
  const auto start = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < start + 3u * width * height) throw std::runtime_error("short PPM picture");
  std::vector<Rgb24> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Going through unsigned char keeps a byte above 127 from turning negative and spilling into
    // the other colours.
    const auto byte = [&](std::size_t k) {
      return static_cast<Rgb24>(static_cast<unsigned char>(bytes[start + 3 * i + k]));
    };
    // Red is highest: the bytes 255, 128, 0 give 0xFF8000.
    pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
  }
  return Grab(width, height, std::move(pixels));
}

// An empty field between two tabs is kept, but one after the last tab is dropped. WindowsOf can
// count its fields because its last one is a number.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

SwaySession::SwaySession(bool xwayland) : FUser(UserName) {
  // The user only passes through the test's folder; what it writes is in folders of its own.
  OpenToTestUsers(FFolder.Path());
  FRuntimeFolder = FUser.OwnedFolder(FFolder.Path() / "run", fs::perms::owner_all);
  FHomeFolder = FUser.OwnedFolder(FFolder.Path() / "home", fs::perms::owner_all);
  FAppFolder = FUser.OwnedFolder(
      FFolder.Path() / "app", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);

  const fs::path config = FRuntimeFolder / "sway.conf";
  const fs::path started = FRuntimeFolder / "started.sh";
  FUser.WriteFile(config, "output HEADLESS-1 resolution " + std::to_string(OutputWidth) + "x" +
                              std::to_string(OutputHeight) +
                              " position 0,0\n"
                              "xwayland " +
                              std::string(xwayland ? "enable" : "disable") +
                              "\n"
                              "focus_follows_mouse no\n"
                              "exec \"" +
                              started.string() + "\"\n");
  FUser.WriteFile(started, StartedScript);
  // Sway's exec line runs the script as a program, so it needs the execute bit.
  fs::permissions(started, fs::perms::owner_all);

  // No input devices: the keys come from a virtual keyboard of ours.
  std::vector<std::string> sway = {"env",
                                   "-i",
                                   "PATH=/usr/bin:/bin",
                                   "HOME=" + FHomeFolder.string(),
                                   "XDG_RUNTIME_DIR=" + FRuntimeFolder.string(),
                                   "LANG=C.UTF-8",
                                   "WLR_BACKENDS=headless",
                                   "WLR_LIBINPUT_NO_DEVICES=1",
                                   "WLR_RENDERER=pixman"};
  // The order is that of running: env clears the environment and sets the names, the user's prefix
  // follows, and sway comes last.
  for (const std::string& part : FUser.AsUser()) sway.push_back(part);
  sway.insert(sway.end(), {"sway", "--config", config.string()});
  FSway =
      std::make_unique<ChildProcess>(ChildOptions{sway, "/", FFolder.Path() / "sway.log", {}, {}});

  const fs::path sockets = FRuntimeFolder / "sockets";
  // The script writes a temporary file and renames it, so once this name exists all its lines are
  // there.
  if (!WaitUntil(screen_waits::StartTimeout, [&] { return fs::exists(sockets); }))
    throw std::runtime_error("sway did not start:\n" + FSway->Output());
  // Read in the order the script echoes them. A name that sway left unset is an empty line, so the
  // ones after it keep their places.
  std::istringstream names(ReadFileBytes(sockets));
  std::getline(names, FWaylandDisplay);
  std::getline(names, FXDisplay);
  std::getline(names, FSwaySocket);

  // With no input devices the seat has a keyboard only while a virtual one exists; one that
  // comes and goes with each short wtype call loses keys.
  FKeyHolder = std::make_unique<ChildProcess>(ChildOptions{
      {"wtype", "-s", "600000"},
      "/",
      FFolder.Path() / "key-holder.log",
      {"XDG_RUNTIME_DIR=" + FRuntimeFolder.string(), "WAYLAND_DISPLAY=" + FWaylandDisplay},
      {"DISPLAY"}});
  // In Wayland's seat capabilities the keyboard has the value 2, so a seat without devices reads 0
  // and passes once the key holder's keyboard is there.
  if (!WaitUntil(screen_waits::StartTimeout, [&] {
        return Run({"sh", "-c", "swaymsg -t get_seats | jq '.[0].capabilities >= 2'"})
            .starts_with("true");
      }))
    throw std::runtime_error("the seat got no keyboard");
}

SwaySession::~SwaySession() {
  // The key holder does not end with the compositor; sway ends its XWayland itself.
  FKeyHolder->Stop(2s);
  FSway->Stop(5s);
}

// Ends the compositor alone, while the key holder, the folders and any started program stay. The
// destructor later calls Stop on the same process again.
void SwaySession::EndCompositor() {
  FSway->Stop(5s);
}

void SwaySession::CopyProgram(const fs::path& programFile) {
  FProgram = FUser.CopyProgram(programFile, FAppFolder);
}

std::unique_ptr<ChildProcess> SwaySession::StartProgram(
    bool native, const std::vector<std::string>& extra) const {
  // After env -i only one of the two display names is set, so the program has one way to the
  // screen: Wayland when native, else XWayland, which the session must have been made with.
  std::vector<std::string> arguments = {
      "env",
      "-i",
      "PATH=/usr/bin:/bin",
      "HOME=" + FHomeFolder.string(),
      "XDG_RUNTIME_DIR=" + FRuntimeFolder.string(),
      "LANG=C.UTF-8",
      "SDL_AUDIODRIVER=dummy",
      native ? "WAYLAND_DISPLAY=" + FWaylandDisplay : "DISPLAY=" + FXDisplay};
  const std::vector<std::string> sanitizers = FUser.SanitizerSettings(FHomeFolder);
  arguments.insert(arguments.end(), sanitizers.begin(), sanitizers.end());
  // Env lets the last setting of a name win, so an extra entry can replace one from above. All
  // settings must come before the user's prefix, as env takes the first word without "=" for the
  // command.
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  for (const std::string& part : FUser.AsUser()) arguments.push_back(part);
  arguments.push_back(FProgram.string());
  // The count gives each start a log of its own. The caller owns the process.
  return std::make_unique<ChildProcess>(ChildOptions{
      arguments, "/", FFolder.Path() / ("program-" + std::to_string(++FRuns) + ".log"), {}, {}});
}

// Blocks until the tool ends and throws with its output when the exit code is not 0. For a pipe
// under sh that code is the last command's, so a failing swaymsg in front of jq does not throw by
// itself.
std::string SwaySession::Run(const std::vector<std::string>& arguments) const {
  const fs::path log = FFolder.Path() / "tool.log";
  const int code = RunToEnd({arguments,
                             "/",
                             log,
                             {"XDG_RUNTIME_DIR=" + FRuntimeFolder.string(),
                              "WAYLAND_DISPLAY=" + FWaylandDisplay, "SWAYSOCK=" + FSwaySocket},
                             {"DISPLAY"}},
                            screen_waits::StepTimeout);
  std::string output = ReadFileBytes(log);
  if (code != 0)
    throw std::runtime_error(arguments.front() + " failed (" + std::to_string(code) +
                             "): " + output);
  return output;
}

std::vector<SwayWindow> SwaySession::WindowsOf(pid_t pid) const {
  // Walks the whole tree for nodes of this process. The window's rectangle is relative to its
  // container's, so 100 and 2 give 102 on the output. Missing names become empty strings to keep
  // the number of fields, and @tsv escapes tabs inside a title.
  const std::string filter =
      ".. | objects | select(.pid? == $pid) | [.id, .name, (.app_id // \"\"), .shell, "
      "(.window_properties.class // \"\"), .focused, .rect.x + .window_rect.x, "
      ".rect.y + .window_rect.y, .window_rect.width, .window_rect.height] | @tsv";
  // The pid goes in with --argjson to be a number; as a string it would equal no pid in the tree.
  std::istringstream lines(
      Run({"sh", "-c", "swaymsg -t get_tree | jq -r --argjson pid \"$1\" \"$2\"", "sh",
           std::to_string(pid), filter}));
  std::vector<SwayWindow> windows;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 10) throw std::runtime_error("unexpected window line: " + line);
    windows.push_back({std::stol(f[0]),
                       f[1],
                       f[2],
                       f[3],
                       f[4],
                       f[5] == "true",
                       {std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9])}});
  }
  return windows;
}

std::optional<SwayWindow> SwaySession::WindowOf(pid_t pid, const std::string& name) const {
  for (const SwayWindow& window : WindowsOf(pid))
    if (window.Name == name) return window;
  return std::nullopt;
}

// Sway answers with one result for each command in the string, and all of them must have
// succeeded. The text is passed as $1, so the shell does not interpret its quotes or brackets.
bool SwaySession::Command(const std::string& command) const {
  return Run({"sh", "-c", "swaymsg -r \"$1\" | jq 'all(.success)'", "sh", command})
      .starts_with("true");
}

void SwaySession::Keys(const std::vector<std::string>& arguments) const {
  std::vector<std::string> wtype = {"wtype"};
  wtype.insert(wtype.end(), arguments.begin(), arguments.end());
  Run(wtype);
}

// The area is in output coordinates, as WindowsOf gives them: {10, 20, 300, 200} becomes "10,20
// 300x200". Each grab writes to the same file, which is read before returning.
Grab SwaySession::GrabArea(const WindowGeometry& area) const {
  const fs::path picture = FFolder.Path() / "grab.ppm";
  Run({"grim", "-t", "ppm", "-g",
       std::to_string(area.X) + "," + std::to_string(area.Y) + " " + std::to_string(area.Width) +
           "x" + std::to_string(area.Height),
       picture.string()});
  return ReadPpm(ReadFileBytes(picture));
}
