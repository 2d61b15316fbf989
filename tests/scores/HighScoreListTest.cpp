/*
 * Runs the form's high score list against real files in temporary folders, with the table beside
 * the program and again in the player's own folder. A typical test prepares the folder, calls
 * RefreshHighScores so that the file is created or listed, enters a score, and then compares both
 * the file's bytes and the lines of Memo1. Entries meant to fail go through ErrorShownBy, which
 * reads the error display. The refresh comes first because an entry does not create a missing
 * table.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/controls/TEdit.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/EventBoundary.h"
#include "tests/support/Dialogs.h"
#include "tests/support/FolderDescriptor.h"
#include "tests/support/OtherCopyLock.h"
#include "tests/support/ScoreFolder.h"
#include "tests/support/TablePlaces.h"
#include "ui/Plinkar1.h"

namespace {

// Kept without line ends, so that it serves as it stands for the lines of the list, and through
// CrLfLines for the bytes of the file.
const std::vector<std::string> Defaults = {
    "1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel", "4. 700 - Vostel", "5. 600 - Vostel",
    "6. 500 - Vostel",  "7. 400 - Vostel", "8. 300 - Vostel", "9. 200 - Vostel"};

// The main window with its table in a fresh temporary folder, beside the program or in the
// player's own folder; `Param` is the place, or a case and the place.
template <typename Param>
class HighScoresAt : public ::testing::TestWithParam<Param> {
 protected:
  HighScoresAt() { PutTable(form, Place(), folder.Dir(), program.Dir()); }
  // A table of the player's own never leaves anything beside the program.
  void TearDown() override { EXPECT_EQ(program.Names(), std::vector<std::string>{}); }

  TablePlace Place() const {
    // The choice is made at compile time, because std::get would not compile on a parameter that
    // is a bare TablePlace.
    if constexpr (std::is_same_v<Param, TablePlace>)
      return this->GetParam();
    else
      return std::get<TablePlace>(this->GetParam());
  }

  std::string File() const { return folder.Read("plinkar.hs"); }
  // Enters a score through the same fields the form reads. SaveScore must return true even for a
  // score too low for the table, such as 190 against the default 200.
  void Enter(int score, const std::string& player) {
    form.vScore->SetValue(score);
    form.Edit1->SetText(player);
    EXPECT_TRUE(form.SaveScore());
  }
  // Runs a handler as the game's events do and returns the one error display it showed.
  std::string ErrorShownBy(const std::function<void(TForm1&)>& handler) {
    // The answerer has to exist before the handler runs, so that it is there when the display
    // opens.
    DialogAnswerer answerer;
    CallHandler([this, &handler](TComponent*) { handler(form); }, &form);
    EXPECT_EQ(answerer.Seen().size(), 1u);
    // A failed EXPECT does not end the test, so an empty list must be caught here before its first
    // element is read.
    if (answerer.Seen().empty()) return "no error display";
    EXPECT_EQ(answerer.Seen()[0].objectName, "ErrorDisplay");
    return answerer.Seen()[0].text.toStdString();
  }
  // The counterpart of Enter for an entry that must fail. SaveScore's result is dropped, because
  // the test judges the failure by the display's text.
  std::string EnterFailing(int score, const std::string& player) {
    form.vScore->SetValue(score);
    form.Edit1->SetText(player);
    return ErrorShownBy([](TForm1& f) { f.SaveScore(); });
  }

  ScoreFolder folder;   // the table's
  ScoreFolder program;  // the program's, where the table is in the player's own folder
  // Declared after the folders, so it is destroyed before them and its table's folder outlasts it.
  TForm1 form;
};

using HighScores = HighScoresAt<TablePlace>;

const auto BothPlaces =
    ::testing::Values(TablePlace::BesideTheProgram, TablePlace::PlayersOwnFolder);

// A case's name and its place.
template <typename Info>
std::string CaseAndPlace(const Info& info) {
  // The place is part of the name because each case runs once for each place, and GoogleTest needs
  // the names within a suite to be unique.
  return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<TablePlace>(info.param));
}

// The folder starts out empty, so this refresh has to create the file. Its exact bytes are
// checked, with CR LF after the last line too, and no other file may remain beside it.
TEST_P(HighScores, FirstStartCreatesTheDefaultFileAndListsIt) {
  form.RefreshHighScores();
  EXPECT_EQ(File(),
            "1. 1000 - Vostel\r\n2. 900 - Vostel\r\n3. 800 - Vostel\r\n4. 700 - Vostel\r\n"
            "5. 600 - Vostel\r\n6. 500 - Vostel\r\n7. 400 - Vostel\r\n8. 300 - Vostel\r\n"
            "9. 200 - Vostel\r\n");
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

TEST_P(HighScores, AnExistingFileIsListedUnchangedEvenWhenEmptyOrShort) {
  // The three files are an empty one, one with a single line, and one with bare LF line ends. None
  // may be filled up to nine lines or have its line ends changed.
  for (const std::string& bytes : {std::string(), std::string("1. 5 - A\r\n"),
                                   std::string("1. 1000 - Vostel\n2. 900 - Vostel\n")}) {
    folder.Write("plinkar.hs", bytes);
    form.RefreshHighScores();
    EXPECT_EQ(File(), bytes);
  }
  // Checks the list for the last file of the loop. The list splits at a bare LF, although an entry
  // reads such a file as one long line, as the case LfOnlyIsOneLongLine shows.
  EXPECT_EQ(form.Memo1->Lines(), (std::vector<std::string>{"1. 1000 - Vostel", "2. 900 - Vostel"}));
}

// One entry into the default table. The expected table serves for both the file and the list, so
// it holds lines without their ends.
struct PlacementCase {
  const char* name;
  int score;
  std::string player;
  std::vector<std::string> table;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class Placement : public HighScoresAt<std::tuple<PlacementCase, TablePlace>> {
 protected:
  const PlacementCase& Case() const { return std::get<PlacementCase>(GetParam()); }
};

// A new score goes above the first score that is strictly lower, and the ninth line drops out. For
// example, 750 passes 1000, 900 and 800, stops at 700 and takes rank 4, and the old 200 is lost.
// An equal score is not lower, so 1000 lands at rank 2 and 200 finds no place at all.
TEST_P(Placement, EntersTheScoreDirectlyAboveTheFirstLowerOne) {
  form.RefreshHighScores();
  Enter(Case().score, Case().player);
  EXPECT_EQ(File(), CrLfLines(Case().table));
  EXPECT_EQ(form.Memo1->Lines(), Case().table);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultFile, Placement,
    ::testing::Combine(
        ::testing::Values(PlacementCase{"EqualToTheBestGoesBelowIt",
                                        1000,
                                        "Ann",
                                        {"1. 1000 - Vostel", "2. 1000 - Ann", "3. 900 - Vostel",
                                         "4. 800 - Vostel", "5. 700 - Vostel", "6. 600 - Vostel",
                                         "7. 500 - Vostel", "8. 400 - Vostel", "9. 300 - Vostel"}},
                          PlacementCase{"BestGoesFirst",
                                        1010,
                                        "Ann",
                                        {"1. 1010 - Ann", "2. 1000 - Vostel", "3. 900 - Vostel",
                                         "4. 800 - Vostel", "5. 700 - Vostel", "6. 600 - Vostel",
                                         "7. 500 - Vostel", "8. 400 - Vostel", "9. 300 - Vostel"}},
                          PlacementCase{"EqualToTheLowestIsNotEntered", 200, "Ann", Defaults},
                          PlacementCase{"JustAboveTheLowestTakesItsPlace",
                                        210,
                                        "Ann",
                                        {"1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel",
                                         "4. 700 - Vostel", "5. 600 - Vostel", "6. 500 - Vostel",
                                         "7. 400 - Vostel", "8. 300 - Vostel", "9. 210 - Ann"}},
                          PlacementCase{"BelowTheLowestIsNotEntered", 190, "Ann", Defaults},
                          PlacementCase{"ZeroIsNotEntered", 0, "Ann", Defaults},
                          PlacementCase{"EmptyNameEndsWithTheDashAndASpace",
                                        750,
                                        "",
                                        {"1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel",
                                         "4. 750 - ", "5. 700 - Vostel", "6. 600 - Vostel",
                                         "7. 500 - Vostel", "8. 400 - Vostel", "9. 300 - Vostel"}},
                          PlacementCase{"NameStoredAsUtf8",
                                        9800,
                                        "Zo\xC3\xAB \xE2\x82\xAC",
                                        {"1. 9800 - Zo\xC3\xAB \xE2\x82\xAC", "2. 1000 - Vostel",
                                         "3. 900 - Vostel", "4. 800 - Vostel", "5. 700 - Vostel",
                                         "6. 600 - Vostel", "7. 500 - Vostel", "8. 400 - Vostel",
                                         "9. 300 - Vostel"}}),
        BothPlaces),
    [](const auto& info) { return CaseAndPlace(info); });

TEST_P(HighScores, TheEmptyNamesTrailingSpaceIsTrimmedOnTheNextRewrite) {
  form.RefreshHighScores();
  Enter(750, "");
  // A score of 100 finds no place, yet the file is still rewritten from the lines read. Reading
  // trims each entry, so "750 - " comes back as "750 -".
  Enter(100, "Ann");
  EXPECT_EQ(File(), CrLfLines({"1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel", "4. 750 -",
                               "5. 700 - Vostel", "6. 600 - Vostel", "7. 500 - Vostel",
                               "8. 400 - Vostel", "9. 300 - Vostel"}));
}

// Ann's 500 goes below the 500 already there and pushes out 200. Bob's then goes below Ann's and
// pushes out 300, so 400 is the last line left.
TEST_P(HighScores, AmongEqualScoresTheOlderStaysAbove) {
  form.RefreshHighScores();
  Enter(500, "Ann");
  Enter(500, "Bob");
  EXPECT_EQ(File(), CrLfLines({"1. 1000 - Vostel", "2. 900 - Vostel", "3. 800 - Vostel",
                               "4. 700 - Vostel", "5. 600 - Vostel", "6. 500 - Vostel",
                               "7. 500 - Ann", "8. 500 - Bob", "9. 400 - Vostel"}));
}

TEST_P(HighScores, WhatThePlayerTypedIntoTheListIsNeverSaved) {
  form.RefreshHighScores();
  // The typed line would beat every score if the entry took its table from the list. The entry
  // reads the file instead, and afterwards the list shows the file's lines again.
  form.Memo1->SetLines({"10. 9999 - Cheat"});
  Enter(190, "Ann");
  EXPECT_EQ(File(), CrLfLines(Defaults));
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
}

// A hand-edited or foreign file, entered into by Vostel.
struct FileCase {
  const char* name;
  std::string bytes;
  std::string after;  // the file after the entry; empty for a conversion error
  std::string error;  // what the error display shows
  // 1000 equals the best default score, so in an otherwise default table the entry lands at rank
  // 2, as in AfterDefault.
  int score = 1000;
};
void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class Reading : public HighScoresAt<std::tuple<FileCase, TablePlace>> {
 protected:
  const FileCase& Case() const { return std::get<FileCase>(GetParam()); }
};

// A readable file takes the entry and is rewritten. An unreadable one gives a conversion error and
// must leave both the file and the list as they were before the entry.
TEST_P(Reading, ReadsTheFileAsTheGameDoes) {
  folder.Write("plinkar.hs", Case().bytes);
  form.RefreshHighScores();
  // Taken before the entry, because what the list shows of a malformed file differs from case to
  // case.
  const std::vector<std::string> listed = form.Memo1->Lines();
  if (Case().error.empty()) {
    Enter(Case().score, "Vostel");
    EXPECT_EQ(File(), Case().after);
  } else {
    EXPECT_EQ(EnterFailing(Case().score, "Vostel"), Case().error);
    EXPECT_EQ(File(), Case().bytes);
    EXPECT_EQ(form.Memo1->Lines(), listed);
  }
}

// Joins lines with a bare LF, which the table's reader does not take as the end of a line.
std::string Lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::vector<std::string> AfterDefault = {
    "1. 1000 - Vostel", "2. 1000 - Vostel", "3. 900 - Vostel", "4. 800 - Vostel", "5. 700 - Vostel",
    "6. 600 - Vostel",  "7. 500 - Vostel",  "8. 400 - Vostel", "9. 300 - Vostel"};

// An entry reads nine lines, and a missing one reads as empty, so eight lines, an empty file or an
// end-of-data byte after line five all fail on ''. The first three characters of a line are
// skipped whatever they are, which is why wrong ranks do no harm. Only the first four characters
// of the entry are compared: 12345 counts as 1234, so 1300 goes above it, though the line keeps
// all five digits.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Reading,
    ::testing::Combine(
        ::testing::Values(
            FileCase{"MoreThanNineLinesLoseTheRest",
                     CrLfLines(Defaults) + "10. 100 - Extra\r\nrest without end",
                     CrLfLines(AfterDefault), ""},
            FileCase{"FewerThanNineLines", CrLfLines({Defaults.begin(), Defaults.begin() + 8}), "",
                     "'' is not a valid integer value."},
            FileCase{"Empty", "", "", "'' is not a valid integer value."},
            FileCase{"LfOnlyIsOneLongLine", Lf(Defaults), "", "'' is not a valid integer value."},
            FileCase{"EndOfDataBeforeTheNinthLine",
                     CrLfLines({Defaults.begin(), Defaults.begin() + 5}) + "\x1A" +
                         CrLfLines({Defaults.begin() + 5, Defaults.end()}),
                     "", "'' is not a valid integer value."},
            FileCase{"NotANumber",
                     CrLfLines({"1. 1000 - Vostel", "2. Vostel 900"}) +
                         CrLfLines({Defaults.begin() + 2, Defaults.end()}),
                     "", "'Vost' is not a valid integer value."},
            FileCase{"WrongRanksAreRewrittenTrue",
                     CrLfLines({"7. 1000 - Vostel", "x  900 - Vostel"}) +
                         CrLfLines({Defaults.begin() + 2, Defaults.end()}),
                     CrLfLines(AfterDefault), ""},
            FileCase{
                "FiveDigitsCompareByTheirFirstFour",
                CrLfLines({"1. 12345 - Hand"}) + CrLfLines({Defaults.begin() + 1, Defaults.end()}),
                CrLfLines({"1. 1300 - Vostel", "2. 12345 - Hand", "3. 900 - Vostel",
                           "4. 800 - Vostel", "5. 700 - Vostel", "6. 600 - Vostel",
                           "7. 500 - Vostel", "8. 400 - Vostel", "9. 300 - Vostel"}),
                "", 1300},
            FileCase{
                "FourDigits9800",
                CrLfLines({"1. 9800 - Ace"}) + CrLfLines({Defaults.begin() + 1, Defaults.end()}),
                CrLfLines({"1. 9800 - Ace", "2. 1000 - Vostel", "3. 900 - Vostel",
                           "4. 800 - Vostel", "5. 700 - Vostel", "6. 600 - Vostel",
                           "7. 500 - Vostel", "8. 400 - Vostel", "9. 300 - Vostel"}),
                ""},
            FileCase{
                "ForeignBytesAreKept",
                CrLfLines({"1. 1000 - Jos\xE9", "2. 900 - \x80" + std::string(1, '\0') + "\xFF"}) +
                    CrLfLines({Defaults.begin() + 2, Defaults.end()}),
                CrLfLines({"1. 1000 - Jos\xE9", "2. 1000 - Vostel",
                           "3. 900 - \x80" + std::string(1, '\0') + "\xFF", "4. 800 - Vostel",
                           "5. 700 - Vostel", "6. 600 - Vostel", "7. 500 - Vostel",
                           "8. 400 - Vostel", "9. 300 - Vostel"}),
                ""}),
        BothPlaces),
    [](const auto& info) { return CaseAndPlace(info); });

// The byte E9 is shown as é and 80 as the euro sign, both in UTF-8 in the list. This concerns the
// display alone: ForeignBytesAreKept shows that an entry writes such bytes back unchanged.
TEST_P(HighScores, ForeignBytesShowAsWindows1252) {
  folder.Write("plinkar.hs", CrLfLines({"1. 1000 - Jos\xE9", "2. 900 - \x80uro"}));
  form.RefreshHighScores();
  EXPECT_EQ(form.Memo1->Lines(), (std::vector<std::string>{"1. 1000 - Jos\xC3\xA9",
                                                           "2. 900 - \xE2\x82\xAC"
                                                           "uro"}));
}

TEST_P(HighScores, AFileDeletedAfterStartUpIsNotFound) {
  form.RefreshHighScores();
  // Removed between the refresh and the entry. The entry must report the loss and not start a new
  // default table, so the folder stays empty and the list keeps its old lines.
  std::filesystem::remove(folder.File("plinkar.hs"));
  EXPECT_EQ(EnterFailing(1010, "Ann"), "File not found.");
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
  EXPECT_TRUE(folder.Names().empty());
}

// A program file that cannot be found leaves the game without a folder: it says so at start-up
// and at the entry, and reads and writes no file anywhere, not even in the current folder.
TEST_P(HighScores, WithoutItsFolderTheGameSaysSoAndTouchesNoFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  // With the test's folder as the current one, a file written by a relative path would show up in
  // folder.Names().
  std::filesystem::current_path(folder.Path());
  form.AppDir.clear();
  form.HighScoreDir.clear();
  EXPECT_EQ(ErrorShownBy([](TForm1& f) { f.RefreshHighScores(); }),
            "The program's folder cannot be found.");
  EXPECT_EQ(EnterFailing(1010, "Ann"), "The program's folder cannot be found.");
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before the temporary folder goes away.
  std::filesystem::current_path(before);
  // This is the text the memo starts with, which shows that the failed refresh did not touch it.
  EXPECT_EQ(form.Memo1->Lines(), std::vector<std::string>{"Memo1"});
  EXPECT_TRUE(folder.Names().empty());
}

// The game reaches its folder through a descriptor of it. Where the folder itself is gone, the
// entry fails with the file service's error, and a new folder made in its place stays empty.
TEST_P(HighScores, AFolderThatIsGoneFailsTheEntryAndNothingGoesElsewhere) {
  const std::filesystem::path bin = std::filesystem::path(folder.Path()) / "bin";
  std::filesystem::create_directory(bin);
  // The descriptor stands for the directory itself and not for its name. After the removal it
  // still refers to the deleted one, so the new bin, though it has the same path, is not reached
  // through it.
  const int fd = ::open(bin.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  PutTable(form, Place(), "/proc/self/fd/" + std::to_string(fd) + "/", program.Dir());
  // Creates the table while the folder still exists, so that the later failure comes from the
  // folder's removal.
  form.RefreshHighScores();
  std::filesystem::remove_all(bin);
  std::filesystem::create_directory(bin);
  EXPECT_EQ(EnterFailing(1010, "Ann"), "File not found.");
  EXPECT_TRUE(std::filesystem::is_empty(bin));
  ::close(fd);
}

TEST_P(HighScores, AReadOnlyFolderWithAWritableTableTakesTheEntryInPlace) {
  form.RefreshHighScores();
  ::chmod(folder.File("plinkar.hs").c_str(), 0666);
  ::chmod(folder.Path().c_str(), 0555);
  {
    // Permission bits do not hold back root, so the entry runs as another user, and only within
    // this block. The folder's mode 0555 lets that user create no file beside the table, while the
    // table's 0666 lets it be written in place.
    UnprivilegedUser nobody;
    Enter(1010, "Ann");
  }
  const std::vector<std::string> entered = {
      "1. 1010 - Ann",   "2. 1000 - Vostel", "3. 900 - Vostel",
      "4. 800 - Vostel", "5. 700 - Vostel",  "6. 600 - Vostel",
      "7. 500 - Vostel", "8. 400 - Vostel",  "9. 300 - Vostel"};
  EXPECT_EQ(File(), CrLfLines(entered));
  EXPECT_EQ(form.Memo1->Lines(), entered);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

// Here neither way of saving is open: the folder takes no new file and the table itself cannot be
// written.
TEST_P(HighScores, AReadOnlyTableInAReadOnlyFolderKeepsTheOldTable) {
  form.RefreshHighScores();
  ::chmod(folder.File("plinkar.hs").c_str(), 0444);
  ::chmod(folder.Path().c_str(), 0555);
  // Declared outside the block so that the text can be compared after the user's rights are back.
  std::string seen;
  {
    UnprivilegedUser nobody;
    seen = EnterFailing(1010, "Ann");
  }
  EXPECT_EQ(seen, "File access denied.");
  EXPECT_EQ(File(), CrLfLines(Defaults));
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

TEST_P(HighScores, AnotherCopyHoldingTheTableForTooLongIsReported) {
  form.RefreshHighScores();
  // Held throughout the entry, which must give up with an error, and released before the table is
  // read back.
  OtherCopyLock other(folder.Path());
  const std::string seen = EnterFailing(1010, "Ann");
  other.Release();
  EXPECT_EQ(seen, "File in use.");
  EXPECT_EQ(File(), CrLfLines(Defaults));
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
}

// What a write killed half-way leaves: a hidden file of the table's name and six characters.
TEST_P(HighScores, AnEntryRemovesLeftoversOfAKilledWriteOlderThanAMinute) {
  form.RefreshHighScores();
  folder.Write(".plinkar.hs.k1LLed", "1. 1000 - Vo");
  folder.Write(".plinkar.hs.y0uNg1", "1. 1000 - Vo");
  // At 120 seconds the first leftover is past the minute and goes. The second, at 30 seconds,
  // could belong to a write still under way in another copy, so it stays.
  folder.Age(".plinkar.hs.k1LLed", 120);
  folder.Age(".plinkar.hs.y0uNg1", 30);
  Enter(1010, "Ann");
  auto names = folder.Names();
  // Sorted so that the comparison does not depend on the order in which the names are listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".plinkar.hs.y0uNg1", "plinkar.hs"}));
}

TEST_P(HighScores, AWriteThatFailsPartWayKeepsTheOldTableByteForByte) {
  form.RefreshHighScores();
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ ends the process by default. Once it is ignored, the write past the limit returns an
  // error that the game can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so the old value can be set again without privileges. That
  // happens straight after the entry, because the limit holds for every file the process writes,
  // the test's own output included.
  struct rlimit small = old;
  small.rlim_cur = 64;  // the new table is 154 bytes: the write stops after 64 of them
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string seen = EnterFailing(1010, "Ann");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(seen, "Disk full.");
  EXPECT_EQ(File(), CrLfLines(Defaults));
  EXPECT_EQ(form.Memo1->Lines(), Defaults);
  // The partly written new file must be gone as well, not just the old table kept.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plinkar.hs"});
}

// The message names the file by its folder's path, also where the game reaches the folder
// through a descriptor of it, as the real game does.
TEST_P(HighScores, AFileTheListCannotOpenIsReportedByItsPath) {
  folder.Write("plinkar.hs", CrLfLines(Defaults));
  ::chmod(folder.File("plinkar.hs").c_str(), 0);
  const FolderDescriptor held(folder.Path());
  // The first round uses the folder's plain path and the second the path through the descriptor.
  // Both must give the same message, with the plain path in it.
  for (const std::string& dir : {folder.Dir(), held.Dir()}) {
    SCOPED_TRACE(dir);
    PutTable(form, Place(), dir, program.Dir());
    std::string seen;
    {
      UnprivilegedUser nobody;
      seen = ErrorShownBy([](TForm1& f) { f.RefreshHighScores(); });
    }
    EXPECT_EQ(seen, "Cannot open file " + folder.File("plinkar.hs") + ".");
    // Unlike a failed entry, a failed refresh leaves the list empty.
    EXPECT_EQ(form.Memo1->Lines(), std::vector<std::string>{});
  }
}

// A folder renamed while the game runs is named where it is now, not where it was.
TEST_P(HighScores, AFolderRenamedSinceStartUpIsNamedByItsNewPath) {
  const std::string game = folder.File("game"), moved = folder.File("game.moved");
  std::filesystem::create_directory(game);
  const FolderDescriptor held(game);
  PutTable(form, Place(), held.Dir(), program.Dir());
  // Creates the table under the folder's old name. The descriptor follows the folder through the
  // rename, so the next refresh reaches the same file and must name it by the new path.
  form.RefreshHighScores();
  std::filesystem::rename(game, moved);
  ::chmod((moved + "/plinkar.hs").c_str(), 0);
  std::string seen;
  {
    UnprivilegedUser nobody;
    seen = ErrorShownBy([](TForm1& f) { f.RefreshHighScores(); });
  }
  EXPECT_EQ(seen, "Cannot open file " + moved + "/plinkar.hs.");
}

// The folder is closed to new files before the first refresh, so creating the default table is
// what fails, and nothing may be left behind.
TEST_P(HighScores, AFolderThatRefusesTheNewFileIsReportedAtStartUp) {
  ::chmod(folder.Path().c_str(), 0555);
  std::string seen;
  {
    UnprivilegedUser nobody;
    seen = ErrorShownBy([](TForm1& f) { f.RefreshHighScores(); });
  }
  EXPECT_EQ(seen, "File access denied.");
  EXPECT_TRUE(folder.Names().empty());
}

// Runs each HighScores test once for each place. The parameter is the place alone, so its name is
// enough.
INSTANTIATE_TEST_SUITE_P(Places, HighScores, BothPlaces,
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
