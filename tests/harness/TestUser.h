#pragma once

// An unprivileged system user of the tests' own, for programs that refuse root or must run apart
// from the developer's own session: sway, and the screen reader with its buses. The test itself
// runs as root and starts them as this user. While it lives it holds the user's lock, which every
// test run on the machine takes: two clones' suites at once take turns with the user.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ProgramCopy.h"

struct MachineWideLock;

class TestUser {
 public:
  // Makes the user when the machine has none of this name; throws without root.
  explicit TestUser(const std::string& name);

  uid_t Uid() const { return FUid; }
  // The command words that run the next ones as the user, with no other group.
  std::vector<std::string> AsUser() const;
  void GiveTo(const std::filesystem::path& path) const;
  // A new folder with these rights, the user's.
  std::filesystem::path OwnedFolder(const std::filesystem::path& path,
                                    std::filesystem::perms perms) const;
  // A new file with `text` in it, the user's.
  void WriteFile(const std::filesystem::path& file, const std::string& text) const;
  // The program file and its sounds copied into `folder`, the user's, so the high-score file it
  // makes beside itself belongs to this run; the copy's path.
  std::filesystem::path CopyProgram(const std::filesystem::path& programFile,
                                    const std::filesystem::path& folder,
                                    Sounds sounds = Sounds::Beside) const;
  // A sanitizer build's settings, as they reach every other test's program. A file of
  // suppressions they name is copied into `folder`, where the user may read it.
  std::vector<std::string> SanitizerSettings(const std::filesystem::path& folder) const;
  // Kills every process the user still runs: what the programs it started left behind.
  void EndAllProcesses() const;

 private:
  std::shared_ptr<const MachineWideLock> FLock;
  uid_t FUid = 0;
  gid_t FGid = 0;
};

// Lets the user pass through the test's folder to folders of its own inside.
void OpenToTestUsers(const std::filesystem::path& folder);
