// Where activation keeps the high-score table: beside the program while the program's folder is
// the player's, as a per-user install's or a build folder is; else in the player's own data folder
// ($XDG_DATA_HOME/plinkar/), which the first start makes, for the player alone, with a copy of a
// table it finds beside the program or else with the defaults. Activation and the entry run as
// an unprivileged user, for whom the program's folder is the player's or not by its rights.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/controls/TEdit.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/Application.h"
#include "platform/shell/EventBoundary.h"
#include "tests/support/Dialogs.h"
#include "tests/support/ScoreFolder.h"
#include "tests/support/TablePlaces.h"
#include "tests/support/Watchdog.h"
#include "tools/FileBytes.h"
#include "ui/Plinkar1.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Defaults = CrLfLines({"1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel",
                                        "4. 700 - Vostel", "5. 600 - Vostel", "6. 500 - Vostel",
                                        "7. 400 - Vostel", "8. 300 - Vostel", "9. 200 - Vostel"});
// What an administrator may put beside a system-wide install for every player to start from.
const std::string Starting = CrLfLines({"1. 2000 - Admin", "2. 1800 - Admin", "3. 1600 - Admin",
                                        "4. 1400 - Admin", "5. 1200 - Admin", "6. 1000 - Admin",
                                        "7. 800 - Admin", "8. 600 - Admin", "9. 400 - Admin"});
const std::string PlayersOwn =
    CrLfLines({"1. 3000 - Ann", "2. 2000 - Ann", "3. 1000 - Ann", "4. 900 - Ann", "5. 800 - Ann",
               "6. 700 - Ann", "7. 600 - Ann", "8. 500 - Ann", "9. 400 - Ann"});

struct PlaceCase {
  const char* name;
  bool folderIsThePlayers;  // the program's folder takes the player's new files
  std::function<void(const ScoreFolder& program)> beside;  // what lies beside the program
  std::string playersTable;  // the table already in the player's own folder; "" for none
  TablePlace place;          // where the table is
  std::string table;         // its bytes after start-up
  std::string entryError;    // what the entry of 9000 by Ann shows; "" when it enters
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

void Nothing(const ScoreFolder&) {}
// The table beside the program, with these rights.
std::function<void(const ScoreFolder&)> Table(const std::string& bytes, mode_t mode) {
  return [bytes, mode](const ScoreFolder& program) {
    program.Write("plinkar.hs", bytes);
    ::chmod(program.File("plinkar.hs").c_str(), mode);
  };
}

class TablePlaces : public ::testing::TestWithParam<PlaceCase> {
 protected:
  TablePlaces() : FOldMask(::umask(022)) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) FOldData = old;
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    ::chmod(data.Path().c_str(), 0777);  // the unprivileged player's own
    Application->SetExeNameForTests(program.Dir() + "Plinkar");
  }
  ~TablePlaces() override {
    Application->SetExeNameForTests({});
    if (FOldData)
      ::setenv("XDG_DATA_HOME", FOldData->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    ::umask(FOldMask);
  }

  // The error displays the handler showed, run as the game's events run it, within a bound.
  std::vector<std::string> ErrorsShownBy(const std::function<void()>& handler) {
    DialogAnswerer answerer;
    {
      Watchdog dog(20s, GetParam().name);
      CallHandler([&](TComponent*) { handler(); }, &form);
    }
    std::vector<std::string> texts;
    for (const auto& seen : answerer.Seen()) texts.push_back(seen.text.toStdString());
    return texts;
  }

  std::string PlayersFolder() const { return data.File("plinkar"); }

  mode_t FOldMask;
  std::optional<std::string> FOldData;
  ScoreFolder program;
  TemporaryFolder data;  // the player's XDG_DATA_HOME
  TForm1 form;
};

// What lies beside the program, as the system tells it apart, so even a gigabyte is compared
// without being read.
std::string Listing(const ScoreFolder& folder) {
  std::vector<std::string> lines;
  for (const std::string& name : folder.Names()) {
    struct stat info;
    ::lstat(folder.File(name).c_str(), &info);
    lines.push_back(name + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) +
                    " " + std::to_string(info.st_size) + " " +
                    std::to_string(info.st_mtim.tv_nsec));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_P(TablePlaces, ActivationKeepsTheTableWhereThePlayerMayWriteIt) {
  const PlaceCase& c = GetParam();
  c.beside(program);
  if (!c.playersTable.empty()) {
    fs::create_directory(PlayersFolder());
    ::chmod(PlayersFolder().c_str(), 0777);
    data.Write("plinkar/plinkar.hs", c.playersTable);
    ::chmod(data.File("plinkar/plinkar.hs").c_str(), 0666);
  }
  ::chmod(program.Path().c_str(), c.folderIsThePlayers ? 0777 : 0555);
  const std::string besideBefore = Listing(program);

  std::vector<std::string> startUp, entry;
  {
    UnprivilegedUser player;
    startUp = ErrorsShownBy([&] { form.FormActivate(&form); });
  }
  const bool beside = c.place == TablePlace::BesideTheProgram;
  const std::string tableDir = beside ? program.Dir() : PlayersFolder() + "/";
  EXPECT_EQ(startUp, std::vector<std::string>{});
  EXPECT_EQ(form.AppDir, program.Dir());
  EXPECT_EQ(form.HighScoreDir, tableDir);
  EXPECT_EQ(ReadFileBytes(tableDir + "plinkar.hs"), c.table);

  form.vScore->SetValue(9000);
  form.Edit1->SetText("Ann");
  {
    UnprivilegedUser player;
    entry = ErrorsShownBy([&] { form.SaveScore(); });
  }
  const std::string table = ReadFileBytes(tableDir + "plinkar.hs");
  if (c.entryError.empty()) {
    EXPECT_EQ(entry, std::vector<std::string>{});
    EXPECT_EQ(table.substr(0, 15), "1. 9000 - Ann\r\n");
    ASSERT_FALSE(form.Memo1->Lines().empty());
    EXPECT_EQ(form.Memo1->Lines()[0], "1. 9000 - Ann");
  } else {
    EXPECT_EQ(entry, std::vector<std::string>{c.entryError});
    EXPECT_EQ(table, c.table);
  }

  if (beside) {
    EXPECT_FALSE(fs::exists(PlayersFolder())) << "a folder of the player's was made";
  } else {
    EXPECT_EQ(Listing(program), besideBefore) << "beside the program";
    struct stat info;
    ASSERT_EQ(::stat(PlayersFolder().c_str(), &info), 0);
    if (c.playersTable.empty()) {
      EXPECT_EQ(info.st_mode & 07777, 0700u) << "not the player's alone";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Installs, TablePlaces,
    ::testing::Values(
        PlaceCase{"PlayersFolderWithoutATable", true, Nothing, "", TablePlace::BesideTheProgram,
                  Defaults, ""},
        PlaceCase{"PlayersFolderWithATable", true, Table(Starting, 0666), "",
                  TablePlace::BesideTheProgram, Starting, ""},
        // A table the player has made read-only in a folder of their own stays theirs, and
        // stays refused as before.
        PlaceCase{"PlayersFolderWithAReadOnlyTable", true, Table(Starting, 0444), "",
                  TablePlace::BesideTheProgram, Starting, "File access denied."},
        PlaceCase{"ForeignFolderWithoutATable", false, Nothing, "", TablePlace::PlayersOwnFolder,
                  Defaults, ""},
        PlaceCase{"ForeignFolderWithAReadableTable", false, Table(Starting, 0644), "",
                  TablePlace::PlayersOwnFolder, Starting, ""},
        PlaceCase{"ForeignFolderWithATableThePlayerMayWrite", false, Table(Starting, 0666), "",
                  TablePlace::BesideTheProgram, Starting, ""},
        PlaceCase{"ForeignFolderWithATableThePlayerCannotRead", false, Table(Starting, 0), "",
                  TablePlace::PlayersOwnFolder, Defaults, ""},
        PlaceCase{"ForeignFolderWithAFifo", false,
                  [](const ScoreFolder& program) {
                    ASSERT_EQ(::mkfifo(program.File("plinkar.hs").c_str(), 0644), 0);
                  },
                  "", TablePlace::PlayersOwnFolder, Defaults, ""},
        // Only the start that reading nine lines takes is copied: here the first piece read,
        // which already holds a line longer than any the game writes.
        PlaceCase{"ForeignFolderWithAGigabyteWithoutLineEnd", false,
                  [](const ScoreFolder& program) {
                    program.Write("plinkar.hs", "");
                    ASSERT_EQ(::truncate(program.File("plinkar.hs").c_str(), off_t{1} << 30), 0);
                  },
                  "", TablePlace::PlayersOwnFolder, std::string(4096, '\0'),
                  "Line too long in plinkar.hs."},
        PlaceCase{"ForeignFolderWhereThePlayerHasATable", false, Table(Starting, 0644), PlayersOwn,
                  TablePlace::PlayersOwnFolder, PlayersOwn, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
