/*
 * Exercises the choice and the making of the folder for a player's own files. The tests swap
 * environment variables for a moment, compare the folder names that result, and make real folders
 * inside a temporary one to look at their modes and errors. The last test needs root and runs its
 * check in a forked child, which reports back through its exit status.
 */
#include "platform/files/PlayersFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/base/Exceptions.h"
#include "tests/harness/SkipUnlessRoot.h"
#include "tests/support/ScoreFolder.h"

namespace {

// An environment variable set, or unset, while this lives.
class Setting {
 public:
  Setting(const char* name, const std::optional<std::string>& value) : FName(name) {
    // Copied into a string before Set runs, since setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) FOld = old;
    Set(value);
  }
  ~Setting() { Set(FOld); }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(FName, value->c_str(), 1);
    else
      ::unsetenv(FName);
  }
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* FName;
  // Empty when the variable was not set at all, so the destructor unsets it instead of leaving it
  // set to "".
  std::optional<std::string> FOld;
};

std::string UsersHome() {
  const passwd* user = ::getpwuid(::geteuid());
  return user ? user->pw_dir : "";
}

struct DataCase {
  const char* name;
  std::optional<std::string> dataHome, home;
  std::string folder;  // "{home}" stands for the user database's home folder
};
void PrintTo(const DataCase& c, std::ostream* os) {
  *os << c.name;
}

class DataFolder : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataFolder, IsTheXdgDataHomeOrTheHomeFoldersShare) {
  const Setting data("XDG_DATA_HOME", GetParam().dataHome), home("HOME", GetParam().home);
  std::string expected = GetParam().folder;
  // The six characters of "{home}" are replaced: with /root as the home,
  // "{home}/.local/share/plinkar/" becomes "/root/.local/share/plinkar/".
  if (expected.starts_with("{home}")) expected.replace(0, 6, UsersHome());
  EXPECT_EQ(PlayersDataFolder("plinkar"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DataFolder,
    ::testing::Values(
        DataCase{"DataHome", "/srv/ann/data", "/home/ann", "/srv/ann/data/plinkar/"},
        DataCase{"DataHomeWithASeparatorAtTheEnd", "/srv/ann/data//", "/home/ann",
                 "/srv/ann/data/plinkar/"},
        DataCase{"DataHomeTheRoot", "/", "/home/ann", "/plinkar/"},
        DataCase{"NoDataHome", std::nullopt, "/home/ann", "/home/ann/.local/share/plinkar/"},
        DataCase{"EmptyDataHome", "", "/home/ann", "/home/ann/.local/share/plinkar/"},
        // The XDG rules have a relative path ignored.
        DataCase{"RelativeDataHome", "data", "/home/ann", "/home/ann/.local/share/plinkar/"},
        DataCase{"NoHome", std::nullopt, std::nullopt, "{home}/.local/share/plinkar/"},
        DataCase{"RelativeHome", std::nullopt, "ann", "{home}/.local/share/plinkar/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayersFolder, IsMadeWithTheFoldersOnItsWayForThePlayerAlone) {
  ScoreFolder data;
  const std::string own = data.File("share/plinkar") + "/";
  MakeFolder(own);
  MakeFolder(own);  // already there
  for (const std::string& folder : {data.File("share"), data.File("share/plinkar")}) {
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray one of
    // those fails the test too.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

TEST(PlayersFolder, AFileInItsWayOrAFolderThatTakesNoneIsAnError) {
  ScoreFolder data;
  data.Write("share", "");
  EXPECT_THROW(MakeFolder(data.File("share/plinkar/")), EInOutError);
  ::chmod(data.Path().c_str(), 0555);
  // Mode 0555 does not hold root back, so the rights are dropped first. Declared after data, this
  // ends before the folder is removed.
  UnprivilegedUser nobody;
  try {
    MakeFolder(data.File("other/plinkar/"));
    ADD_FAILURE() << "made a folder where the player may make none";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
}

// Root may write anywhere but on a file system mounted read-only, where a Flatpak's /app or a
// system image keeps its programs: there even root keeps a table of its own. The program's folder
// is mounted so in a mount namespace of a child's own, which the machine never sees.
TEST(PlayersFolder, ARootOnAReadOnlyFileSystemKeepsItsOwn) {
  SKIP_UNLESS_ROOT("mounts a folder read-only");
  ScoreFolder program;
  program.Write("plinkar.hs", "");
  // Set before the fork, so the child inherits it and the parent's own check at the end runs under
  // the same value.
  const Setting data("XDG_DATA_HOME", "/srv/root/data");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports by exit status: 0 for the expected folder, 1 for another, 2 for a failed
  // mount. _exit skips destructors, so the child does not remove the folder the parent still uses.
  if (child == 0) {
    const char* folder = program.Path().c_str();
    // The order matters. Mounts are made private so that none spreads to the parent's namespace,
    // then the folder is bound onto itself to become a mount point, and only a remount makes that
    // bind read-only.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder, folder, nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      ::_exit(2);
    ::_exit(FolderForPlayersFile(program.Dir(), "plinkar.hs", "plinkar") ==
                    "/srv/root/data/plinkar/"
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "the folder could not be mounted read-only";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the table stays in the read-only folder";
  // In the parent the folder is still writable, so the same call must choose the program's folder
  // although XDG_DATA_HOME is set.
  EXPECT_EQ(FolderForPlayersFile(program.Dir(), "plinkar.hs", "plinkar"), program.Dir())
      << "root's own folder elsewhere";
}

}  // namespace
