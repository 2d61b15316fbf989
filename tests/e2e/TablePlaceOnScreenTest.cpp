// The real program installed in a root-owned folder, as a system-wide install is, and played to
// its end as a test user on a bare X server: the player's table is their own
// ($XDG_DATA_HOME/plinkar/plinkar.hs), started from a table beside the program where one can be
// read, and nothing is written beside the program; a table there that every player may write is
// used as before. Needs root.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/GameTest.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"
#include "tests/harness/XDesktop.h"
#include "tests/support/HighScoreTables.h"
#include "tests/support/WindowDesign.h"
#include "tools/FileBytes.h"

namespace {

using namespace screen_waits;
namespace fs = std::filesystem;

constexpr int DesignColours = 5;

// An administrator's starting table, other than the defaults.
const std::vector<int> StartingScores = {5000, 4000, 3000, 2500, 2000, 1500, 1000, 500, 100};
const std::string StartingTable = TableAfterEntries({}, StartingScores);
std::string StartingTableAfter(int score) {
  return TableAfterEntries({score}, StartingScores);
}

struct InstallCase {
  const char* name;
  std::optional<fs::perms> beside;  // the rights of the starting table beside the program
  bool playersOwn;                  // the table is in the player's own folder, not beside
  std::string table;                // the table after start-up
  std::function<std::string(int score)> entered;
  // The X server ends while the end message is open, as at a logout, rather than the player
  // closing the message: the score owed is entered on the way out.
  bool serverEnds = false;
};
void PrintTo(const InstallCase& c, std::ostream* os) {
  *os << c.name;
}

// What the folder holds, as the system tells it apart.
std::string Listing(const fs::path& folder) {
  std::vector<std::string> lines;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info;
    ::lstat(entry.path().c_str(), &info);
    lines.push_back(entry.path().filename().string() + " " + std::to_string(info.st_ino) + " " +
                    std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                    std::to_string(info.st_mtim.tv_sec) + "." +
                    std::to_string(info.st_mtim.tv_nsec));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines of text the list shows: bands of rows with the white of its lettering in them.
int ListedLines(const Grab& list) {
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < list.Height(); ++y) {
    bool lettering = false;
    for (int x = 0; x < list.Width() && !lettering; ++x)
      lettering = (list.At(x, y) & 0xC0C0C0) == 0xC0C0C0;
    if (lettering && !inLine) ++lines;
    inLine = lettering;
  }
  return lines;
}

class SystemWideInstall : public GameTest, public ::testing::WithParamInterface<InstallCase> {
 protected:
  SystemWideInstall() : GameTest("installs the game as root for a user of its own") {}

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped()) return;
    FDesktop =
        &AddRun("game", std::make_unique<XDesktop>(XDesktop::Manager::Bare)).DesktopAs<XDesktop>();
    UserSession& session = FDesktop->Session();
    session.CopyProgram(PLINKAR_PROGRAM, Sounds::Beside, UserSession::Install::SystemWide);
    if (const auto rights = GetParam().beside) {
      const fs::path table = session.ProgramFolder() / "plinkar.hs";
      WriteFileBytes(table, StartingTable);
      fs::permissions(table, *rights);
    }
    FData = session.User().OwnedFolder(session.WorkFolder() / "data", fs::perms::owner_all);
  }

  fs::path Table() const {
    return GetParam().playersOwn ? FData / "plinkar" / "plinkar.hs"
                                 : FDesktop->Session().ProgramFolder() / "plinkar.hs";
  }

  XDesktop* FDesktop = nullptr;
  fs::path FData;  // the player's XDG_DATA_HOME
};

TEST_P(SystemWideInstall, KeepsThePlayersScoresWhereThePlayerMayWriteThem) {
  const InstallCase& c = GetParam();
  const fs::path programFolder = FDesktop->Session().ProgramFolder();
  const std::string besideBefore = Listing(programFolder);
  GameRun& run = RunAt(0);
  ASSERT_NO_FATAL_FAILURE(
      Start(run, FDesktop->StartProgram(Displays::XOnly, {"XDG_DATA_HOME=" + FData.string()}),
            PlayBy::Pointer));
  ChildProcess* const program = &run.Program();
  ScreenGame& game = run.Game();
  ASSERT_TRUE(game.WaitForPicture()) << "the board's picture does not show";

  // Start-up shows no error, and the list the nine lines of the table.
  EXPECT_FALSE(game.FindMessage().has_value()) << "a message at start-up: " << program->Output();
  int listed = 0;
  WaitUntil(StepTimeout,
            [&] { return (listed = ListedLines(game.GrabSidePanel(PlaceOf("Memo1")))) == 9; });
  EXPECT_EQ(listed, 9) << "lines in the list";
  std::string seen;
  WaitUntil(StepTimeout,
            [&] { return fs::exists(Table()) && (seen = ReadFileBytes(Table())) == c.table; });
  EXPECT_EQ(seen, c.table);

  ASSERT_EQ(game.Deal(), "");
  ASSERT_EQ(game.PlayToTheEnd(), "");
  const int score = PointsPerBlock(DesignColours) * (CellCount - BlockCount(game.Board()));
  if (c.serverEnds) {
    FDesktop->X().EndServer();
    EXPECT_EQ(program->WaitForExit(ExitTimeout), 1) << program->Output();
  } else {
    ASSERT_EQ(game.CloseMessage(), "") << "the end message";
  }
  const std::string expected = c.entered(score);
  WaitUntil(StepTimeout, [&] { return (seen = ReadFileBytes(Table())) == expected; });
  EXPECT_EQ(seen, expected) << "score " << score;
  if (!c.serverEnds) {
    EXPECT_FALSE(game.FindMessage().has_value()) << "a message after the entry";
    FDesktop->Screen().CloseMainWindowOf(*program);
    EXPECT_EQ(program->WaitForExit(ExitTimeout), 0) << program->Output();
  }

  if (c.playersOwn) {
    EXPECT_EQ(Listing(programFolder), besideBefore) << "written beside the program";
    struct stat info;
    ASSERT_EQ(::stat((FData / "plinkar").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, FDesktop->Session().User().Uid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
  } else {
    EXPECT_FALSE(fs::exists(FData / "plinkar")) << "a folder of the player's was made";
  }
}

constexpr auto Readable =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr auto WritableByAll = Readable | fs::perms::group_write | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(
    Tables, SystemWideInstall,
    ::testing::Values(InstallCase{"WithoutATable", std::nullopt, true, DefaultTable,
                                  [](int score) { return TableAfterEntries({score}); }},
                      InstallCase{"WithAStartingTable", Readable, true, StartingTable,
                                  StartingTableAfter},
                      InstallCase{"WithAStartingTableWhenTheServerEnds", Readable, true,
                                  StartingTable, StartingTableAfter, true},
                      InstallCase{"WithATableEveryPlayerMayWrite", WritableByAll, false,
                                  StartingTable, StartingTableAfter}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
