#pragma once

// A test user's desktop session, the one value every desktop run as a user of its own is made
// of: the user, its folders inside a test folder of the session's own, the bare environment a
// desktop session gives its programs, the program's copy, and the logs of everything started
// in it. The test itself runs as root and starts the session's programs as the user.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/MessageBus.h"
#include "tests/harness/TestUser.h"
#include "tests/support/TemporaryFolder.h"

// The user every desktop of the tests runs as, but the screen reader's: sway refuses root's
// rights, and an XWayland admits only the user its own uid names. One desktop of it runs at a
// time.
constexpr const char* DesktopUserName = "plinkar-test";

class UserSession {
 public:
  // Ends what a killed run of the user left behind: one session of a user runs at a time.
  explicit UserSession(const std::string& userName);
  // Ends every process the user still runs, also those the session's programs started.
  ~UserSession();
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

  const TestUser& User() const { return FUser; }
  // The test's folder, where every program's log lies; kept when a test fails.
  const std::filesystem::path& WorkFolder() const { return FFolder.Path(); }
  void KeepFolder() { FFolder.Keep(); }
  const std::filesystem::path& HomeFolder() const { return FHomeFolder; }
  const std::filesystem::path& RuntimeFolder() const { return FRuntimeFolder; }
  const std::filesystem::path& ProgramFolder() const { return FAppFolder; }

  // A NAME=VALUE entry every program started later finds in its environment: a display, say.
  void Export(const std::string& entry) { FExported.push_back(entry); }
  // A session bus of the user's, exported to every program started later.
  void StartBus();

  // The command words that run `command` as the user in the session's bare environment, with
  // `set` added to it.
  std::vector<std::string> InSession(const std::vector<std::string>& command,
                                     const std::vector<std::string>& set = {}) const;
  // `command` started so, from "/", its output in the work folder's `logName`.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& command,
                                      const std::string& logName,
                                      const std::vector<std::string>& set = {}) const;

  // A desktop's compositor started as the user: `command` makes its command words from the path
  // of a script it is to run once it takes clients. The script tells the values the compositor
  // gave it of the environment variables `names` (WAYLAND_DISPLAY, DISPLAY, ...). Returns once
  // they are told, with the compositor and the values in the order of `names`; throws when the
  // compositor ends first or tells nothing in time.
  struct Compositor {
    std::unique_ptr<ChildProcess> Process;
    std::vector<std::string> Told;
  };
  Compositor StartCompositor(
      const std::function<std::vector<std::string>(const std::filesystem::path& script)>& command,
      const std::vector<std::string>& names, const std::string& logName,
      const std::vector<std::string>& set = {}) const;

  // Who owns the program's copy: the user, as in a per-user install, or root, as in a
  // system-wide one, where the user may write nothing beside the program.
  enum class Install { ForTheUser, SystemWide };
  // The program file and its sounds copied into the program folder, so the high-score file it
  // makes beside itself belongs to this run.
  void CopyProgram(const std::filesystem::path& programFile, Sounds sounds = Sounds::Beside,
                   Install install = Install::ForTheUser);
  // Or the program as installed for every user of the machine, in a folder of root's.
  void UseInstalledProgram(const std::filesystem::path& programFile) { FProgram = programFile; }
  // Lets root in to an X server that admits the user alone: the XWayland a compositor started
  // for it, which the test reads as root.
  void AdmitRootTo(const std::string& xDisplay) const;

  // The program started as from a desktop's menu, silent, with a sanitizer build's
  // settings; its output in program-N.log, N counting the runs.
  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& set = {}) const;

 private:
  TestUser FUser;
  TemporaryFolder FFolder;
  std::filesystem::path FHomeFolder;
  std::filesystem::path FRuntimeFolder;
  std::filesystem::path FAppFolder;
  std::filesystem::path FProgram;
  std::vector<std::string> FExported;
  std::unique_ptr<MessageBus> FBus;
  mutable int FRuns = 0;
};
