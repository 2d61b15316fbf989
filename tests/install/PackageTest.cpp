// The Debian package as `make deb` builds it, from a copy of the tree: lintian's verdict on it and
// on its source package, and the game unpacked from it into a folder of root's, as a system-wide
// install lays it out, played to its end by a test user whose score goes into a table of their
// own. Needs root.

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/GameTest.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/FileBytes.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;
namespace fs = std::filesystem;

constexpr int DesignColours = 5;
// A whole build of the game, as a machine with no compiler cache does it.
constexpr auto PackageBuildTimeout = 1500s;
constexpr auto ToolTimeout = 300s;

class DebianPackage : public GameTest {
 protected:
  DebianPackage() : GameTest("unpacks the package as root and plays as a test user") {}

  fs::path Log(const std::string& name) const { return Folder() / (name + ".log"); }

  // The output of a command run to its end in the test's folder; `status` its exit status.
  std::string Run(const std::vector<std::string>& command, int& status,
                  std::chrono::seconds timeout = ToolTimeout,
                  const std::vector<std::string>& set = {}) {
    const fs::path log = Log(fs::path(command.front()).filename().string());
    status = RunToEnd({command, Folder(), log, set, {}}, timeout);
    return ReadFileBytes(log);
  }

  std::string Output(const std::vector<std::string>& command) {
    int status = -1;
    std::string output = Run(command, status);
    EXPECT_EQ(status, 0) << output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  std::string GitStatus() {
    return Output({"git", "-C", PLINKAR_SOURCE_DIR, "status", "--porcelain"});
  }
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(DebianPackage, BuildsLintianCleanAndPlaysFromAFolderOfRootsIntoThePlayersOwnTable) {
  // The machine-readable copyright carries the licence of LICENSE word for word.
  std::string licence;
  bool inLicence = false;
  for (const std::string& line : LinesOf(ReadFileBytes(PLINKAR_SOURCE_DIR "/debian/copyright"))) {
    if (line.starts_with("License: "))
      inLicence = line == "License: Expat";
    else if (line.empty())
      inLicence = false;
    else if (inLicence)
      licence += (line == " ." ? "" : line.substr(1)) + "\n";
  }
  const std::string mit = ReadFileBytes(PLINKAR_SOURCE_DIR "/LICENSE");
  EXPECT_EQ(licence, mit.substr(mit.find("Permission")));

  const std::string treeBefore = GitStatus();
  const fs::path out = Folder() / "deb";
  int status = -1;
  const std::string build = Run({"bash", PLINKAR_SOURCE_DIR "/scripts/build-deb.sh", out.string()},
                                status, PackageBuildTimeout, {"JOBS=2"});
  ASSERT_EQ(status, 0) << build;
  EXPECT_EQ(GitStatus(), treeBefore) << "the package build changed the tree";

  const std::string version = std::string(PLINKAR_VERSION) + "-1";
  const std::string arch = Output({"dpkg", "--print-architecture"});
  const fs::path deb = out / ("plinkar_" + version + "_" + arch + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << build;
  for (const std::string& source :
       {"plinkar_" + version + ".dsc", "plinkar_" + std::string(PLINKAR_VERSION) + ".orig.tar.xz",
        "plinkar_" + version + ".debian.tar.xz"})
    EXPECT_TRUE(fs::is_regular_file(out / source)) << source;

  // Both packages, as lintian judges them: informational notes only.
  const std::string verdict =
      Run({"lintian", "--info", "--display-info",
           (out / ("plinkar_" + version + "_" + arch + ".changes")).string()},
          status);
  EXPECT_EQ(status, 0) << verdict;
  for (const std::string& line : LinesOf(verdict))
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  std::cout << "lintian's notes:\n" << verdict;

  // SDL is loaded while the game runs and Arial resolves to Liberation Sans: neither shows in
  // the libraries the program links.
  const std::string depends = Output({"dpkg-deb", "--field", deb.string(), "Depends"});
  for (const char* package :
       {"libsdl2-2.0-0", "fonts-liberation", "libqt6widgets6", "libjpeg62-turbo"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " missing in " << depends;

  // Unpacked as root, as a system-wide install leaves it: the player may read it, not write it.
  const fs::path root = Folder() / "root";
  fs::create_directories(root);
  Output({"dpkg-deb", "--extract", deb.string(), root.string()});
  OpenToTestUsers(Folder());
  const fs::path command = root / "usr/games/plinkar";
  const fs::path gameFolder = root / "usr/lib/games/plinkar";
  EXPECT_EQ(Output({command.string(), "--version"}), "Plinkar " PLINKAR_VERSION);
  std::set<fs::path> shipped;
  for (const auto& file : fs::directory_iterator(gameFolder)) shipped.insert(file.path());

  GameRun& run = AddRun("game", std::make_unique<XDesktop>(XDesktop::Manager::Bare));
  XDesktop& desktop = run.DesktopAs<XDesktop>();
  UserSession& session = desktop.Session();
  session.UseInstalledProgram(command);
  const fs::path dataHome = session.HomeFolder() / "data";
  ASSERT_NO_FATAL_FAILURE(
      Start(run, desktop.StartProgram(Displays::XOnly, {"XDG_DATA_HOME=" + dataHome.string()}),
            PlayBy::Keys));
  ChildProcess* const program = &run.Program();
  ScreenGame& game = run.Game();
  ASSERT_TRUE(game.WaitForPicture()) << "the board's picture does not show";
  ASSERT_EQ(game.Deal(), "");
  ASSERT_EQ(game.PlayToTheEnd(), "");
  const Cells& board = game.Board();
  ASSERT_EQ(game.CloseMessage(), "") << "the end message, after the last move:\n" << ToText(board);

  const int score = PointsPerBlock(DesignColours) * (CellCount - BlockCount(board));
  const std::string expected = TableAfterEntries({score});
  const fs::path table = dataHome / "plinkar" / "plinkar.hs";
  std::string seen;
  WaitUntil(StepTimeout, [&] {
    seen = ReadFileBytes(table);
    return seen == expected;
  });
  EXPECT_EQ(seen, expected) << "score " << score << " in " << table;
  desktop.Screen().CloseMainWindowOf(*program);
  EXPECT_EQ(program->WaitForExit(ExitTimeout), 0) << program->Output();

  std::set<fs::path> after;
  for (const auto& file : fs::directory_iterator(gameFolder)) after.insert(file.path());
  EXPECT_EQ(after, shipped) << "the game wrote beside the installed program";
}

}  // namespace
