/*
 * Builds a user's session out of folders, a bare environment and a command prefix, then starts the
 * bus, the compositor and the program through that prefix. InSession is the common path: Start,
 * StartBus and AdmitRootTo wrap their commands with it, and StartCompositor and StartProgram go
 * through Start. Entries exported along the way reach what is started later, so the bus has to
 * come before the programs that need it. CopyProgram, or UseInstalledProgram, must have set the
 * program's path before StartProgram.
 */
#include "tests/harness/UserSession.h"

#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "tests/harness/ScreenWaits.h"
#include "tests/harness/WaitUntil.h"
#include "tools/FileBytes.h"

namespace fs = std::filesystem;

UserSession::UserSession(const std::string& userName) : FUser(userName) {
  // FUser already holds the machine-wide lock here, so what gets killed is left over and not part
  // of another run that is still waiting its turn.
  FUser.EndAllProcesses();
  // The user only passes through the test's folder; what it writes is in folders of its own.
  OpenToTestUsers(FFolder.Path());
  const auto own = fs::perms::owner_all;
  const auto shared = own | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
  FHomeFolder = FUser.OwnedFolder(FFolder.Path() / "home", shared);
  // The runtime folder is the user's alone, as the XDG rules ask of XDG_RUNTIME_DIR.
  FRuntimeFolder = FUser.OwnedFolder(FFolder.Path() / "run", own);
  FAppFolder = FUser.OwnedFolder(FFolder.Path() / "app", shared);
}

UserSession::~UserSession() {
  // A bus's own children and a compositor's X server are not ours to stop one by one.
  FBus.reset();
  // Runs before the members are destroyed, so the processes are killed while the folder still
  // stands. FUser is declared first and so goes last, keeping the lock until the rest is gone.
  FUser.EndAllProcesses();
}

void UserSession::StartBus() {
  // An empty command leaves just the env and setpriv words.
  FBus = std::make_unique<MessageBus>(InSession({}));
  Export("DBUS_SESSION_BUS_ADDRESS=" + FBus->Address());
}

std::vector<std::string> UserSession::InSession(const std::vector<std::string>& command,
                                                const std::vector<std::string>& set) const {
  // env takes NAME=VALUE words until the first word without "=", so the settings must all stand
  // before setpriv. Of two entries with one name the later wins: `set` overrides what was
  // exported, and that overrides the base. env itself still runs as root; setpriv then switches
  // ids and runs the command.
  std::vector<std::string> words = {"env",
                                    "-i",
                                    "PATH=/usr/bin:/bin",
                                    "HOME=" + FHomeFolder.string(),
                                    "XDG_RUNTIME_DIR=" + FRuntimeFolder.string(),
                                    "LANG=C.UTF-8"};
  words.insert(words.end(), FExported.begin(), FExported.end());
  words.insert(words.end(), set.begin(), set.end());
  const std::vector<std::string> user = FUser.AsUser();
  words.insert(words.end(), user.begin(), user.end());
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

std::unique_ptr<ChildProcess> UserSession::Start(const std::vector<std::string>& command,
                                                 const std::string& logName,
                                                 const std::vector<std::string>& set) const {
  return std::make_unique<ChildProcess>(
      ChildOptions{InSession(command, set), "/", FFolder.Path() / logName, {}, {}});
}

UserSession::Compositor UserSession::StartCompositor(
    const std::function<std::vector<std::string>(const fs::path& script)>& command,
    const std::vector<std::string>& names, const std::string& logName,
    const std::vector<std::string>& set) const {
  const fs::path script = FRuntimeFolder / "started.sh";
  const fs::path told = FRuntimeFolder / "told";
  // For WAYLAND_DISPLAY and DISPLAY the script echoes two lines; an unset variable gives an empty
  // line, so each value keeps its place. Writing to told.tmp and renaming it means `told` appears
  // only once it is whole.
  std::string text = "#!/bin/sh\n{ ";
  for (const std::string& name : names) text += "echo \"$" + name + "\"; ";
  text +=
      "} >\"$XDG_RUNTIME_DIR/told.tmp\"\n"
      "mv \"$XDG_RUNTIME_DIR/told.tmp\" \"$XDG_RUNTIME_DIR/told\"\n"
      // A compositor may end when its first client does, so the script stays.
      "exec sleep infinity\n";
  FUser.WriteFile(script, text);
  fs::permissions(script, fs::perms::owner_all);
  Compositor started{Start(command(script), logName, set), {}};
  // The wait also ends when the compositor dies, so a failed start does not use up the timeout.
  // Running is asked again because it may have told its values and then ended.
  if (!WaitUntil(screen_waits::StartTimeout,
                 [&] { return fs::exists(told) || !started.Process->Running(); }) ||
      !started.Process->Running())
    throw std::runtime_error("the compositor did not start:\n" + started.Process->Output());
  std::istringstream lines(ReadFileBytes(told));
  for (std::string line; std::getline(lines, line);) started.Told.push_back(line);
  // Callers index Told by the position in `names`, so its length must match even if the file held
  // fewer lines.
  started.Told.resize(names.size());
  return started;
}

void UserSession::AdmitRootTo(const std::string& xDisplay) const {
  const fs::path log = FFolder.Path() / "xhost.log";
  // Run as the user, whom the server already admits, to add root to its list.
  RunForOutput(
      {InSession({"xhost", "+si:localuser:root"}, {"DISPLAY=" + xDisplay}), "/", log, {}, {}},
      screen_waits::StepTimeout);
}

void UserSession::CopyProgram(const fs::path& programFile, Sounds sounds, Install install) {
  if (install == Install::ForTheUser) {
    FProgram = FUser.CopyProgram(programFile, FAppFolder, sounds);
    return;
  }
  // The constructor gave the folder to the user; taking it back leaves mode 0755 with root as
  // owner, so the user can read and run the program but not write there.
  if (::chown(FAppFolder.c_str(), 0, 0) != 0)
    throw std::runtime_error("cannot give " + FAppFolder.string() + " to root");
  FProgram = ::CopyProgram(programFile, FAppFolder, {}, sounds);
}

std::unique_ptr<ChildProcess> UserSession::StartProgram(const std::vector<std::string>& set) const {
  std::vector<std::string> settings = {"SDL_AUDIODRIVER=dummy"};
  const std::vector<std::string> sanitizers = FUser.SanitizerSettings(FHomeFolder);
  settings.insert(settings.end(), sanitizers.begin(), sanitizers.end());
  // The caller's entries come last and so override the audio driver and sanitizer settings.
  settings.insert(settings.end(), set.begin(), set.end());
  return Start({FProgram.string()}, "program-" + std::to_string(++FRuns) + ".log", settings);
}
