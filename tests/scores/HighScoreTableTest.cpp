/*
 * Checks the high score table's text handling on strings in memory, without a form or a file. The
 * tests follow the path of the data: THighScoreReader splits bytes into lines, EntryOf takes the
 * entry from a line, and EntryScore takes the number from the entry. The last tests cover the
 * bound on a line's length, from the reader's side and from that of the text the game writes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "scores/HighScoreTable.h"

namespace {

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // the first lines read, in order
};
void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, ReadsLinesAsTheGameDoes) {
  // The reader does not copy the bytes. The parameter outlives it, so they can be passed directly.
  THighScoreReader reader(GetParam().bytes);
  for (const std::string& expected : GetParam().lines) EXPECT_EQ(reader.ReadLine(), expected);
}

// CR ends a line and takes one LF after it along, so "a\r\r\nb" reads as "a", "" and "b". An LF
// without a CR before it stays in the line. Past the end, or from the byte 1A on, each further
// read gives an empty line and no error.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ReaderTest,
    ::testing::Values(ReaderCase{"CrLf", "a\r\nb\r\n", {"a", "b", "", ""}},
                      ReaderCase{"CrOnly", "a\rb\r", {"a", "b", ""}},
                      ReaderCase{"LastLineUnended", "a\r\nb", {"a", "b", ""}},
                      ReaderCase{"LoneLfIsACharacter", "a\nb\r\nc", {"a\nb", "c", ""}},
                      ReaderCase{"LfBeforeCrLf", "a\n\r\nb", {"a\n", "b"}},
                      ReaderCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
                      ReaderCase{"EmptyLines", "\r\n\r\nx", {"", "", "x", ""}},
                      ReaderCase{"Empty", "", {"", "", ""}},
                      ReaderCase{"EndOfDataByteEndsEverything",
                                 "a\r\nb\x1A"
                                 "c\r\nd\r\n",
                                 {"a", "b", "", ""}},
                      ReaderCase{"EndOfDataAtLineStart", "a\r\n\x1A\r\nb", {"a", "", ""}},
                      ReaderCase{"BytesKept",
                                 std::string("\x00\xE9\xFF\x7F", 4) + "\r\n",
                                 {std::string("\x00\xE9\xFF\x7F", 4), ""}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
  const char* name;
  std::string line;
  std::string entry;
  int score;          // when error is empty
  std::string error;  // the conversion error's message
};
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

// EntryOf drops three characters and trims spaces and control characters from both ends.
// EntryScore then converts the first four characters that remain: "900 " gives 900, but "42 - A"
// gives "42 -", which is no number.
TEST_P(EntryTest, TakesEntryAndScoreFromALine) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(EntryOf(c.line), c.entry);
  if (c.error.empty()) {
    EXPECT_EQ(EntryScore(EntryOf(c.line)), c.score);
  } else {
    try {
      EntryScore(EntryOf(c.line));
      // Without this, a call that returned a number would pass unnoticed.
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EntryTest,
    ::testing::Values(
        EntryCase{"FourDigits", "1. 1000 - Vostel", "1000 - Vostel", 1000, ""},
        EntryCase{"ThreeDigitsAndASpace", "2. 900 - Vostel", "900 - Vostel", 900, ""},
        EntryCase{"Highest", "1. 9800 - Ace", "9800 - Ace", 9800, ""},
        EntryCase{"FiveDigitsCompareByFour", "1. 12345 - Hand", "12345 - Hand", 1234, ""},
        EntryCase{"EmptyNameLosesTrailingSpace", "4. 750 - ", "750 -", 750, ""},
        EntryCase{"FirstThreeCharactersSkipped", "xyz123 - A", "123 - A", 123, ""},
        EntryCase{"ControlsTrimmed", "1.\t\x01 420 - X\x1F ", "420 - X", 420, ""},
        EntryCase{"Signed", "5. -50 - A", "-50 - A", -50, ""},
        EntryCase{"PlusSign", "5. +70 - A", "+70 - A", 70, ""},
        EntryCase{"TwoDigitsTakeTheDash", "5. 42 - A", "42 - A", 0,
                  "'42 -' is not a valid integer value"},
        EntryCase{"EmptyLine", "", "", 0, "'' is not a valid integer value"},
        EntryCase{"OnlyTheRank", "1.", "", 0, "'' is not a valid integer value"},
        EntryCase{"Letters", "1. Vostel", "Vostel", 0, "'Vost' is not a valid integer value"},
        EntryCase{"DigitsThenDash", "1. 12-3", "12-3", 0, "'12-3' is not a valid integer value"},
        EntryCase{"SignAlone", "1. - 5", "- 5", 0, "'- 5' is not a valid integer value"},
        EntryCase{"NulShownInMessage", std::string("1. 0\0-1", 7), std::string("0\0-1", 4), 0,
                  "'0\u2400-1' is not a valid integer value"},
        EntryCase{"WindowsBytesShownInMessage", "1. \xE9t\xE9 - A", "\xE9t\xE9 - A", 0,
                  "'\xC3\xA9t\xC3\xA9' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighScoreTable, DefaultFileIsNineLinesFrom1000Down) {
  EXPECT_EQ(DefaultHighScoreFile(),
            "1. 1000 - Vostel\r\n2. 900 - Vostel\r\n3. 800 - Vostel\r\n4. 700 - Vostel\r\n"
            "5. 600 - Vostel\r\n6. 500 - Vostel\r\n7. 400 - Vostel\r\n8. 300 - Vostel\r\n"
            "9. 200 - Vostel\r\n");
}

}  // namespace

// A line up to the longest the game writes is read; one byte more is no table of the game's.
// Reading stops at that byte, however much follows.
TEST(HighScoreTable, ALineLongerThanAnyTheGameWritesIsAnInputOutputError) {
  const std::string longest(MaxLineBytes, 'n');
  const std::string longestLine = longest + "\r\n";  // the reader looks at bytes it does not own
  THighScoreReader atTheBound(longestLine);
  EXPECT_EQ(atTheBound.ReadLine(), longest);
  // One line of the longest length is neither nine lines nor over the bound, so the answer is no.
  EXPECT_FALSE(HoldsNineLines(longest + "\r\n"));

  const std::string over(MaxLineBytes + 1, 'n');
  // The answer is also yes once a line is over the bound, even with fewer than nine lines, since
  // reading on would not help. Without its first byte the line is back at the bound.
  EXPECT_TRUE(HoldsNineLines(over));
  EXPECT_FALSE(HoldsNineLines(over.substr(1)));
  // The LF of a line end, even when it comes in the next piece read, is no part of a line.
  EXPECT_FALSE(HoldsNineLines("a\r\n" + longest));
  const std::string overLine = over + "\r\n";
  THighScoreReader overTheBound(overLine);
  try {
    overTheBound.ReadLine();
    FAIL() << "a line over the bound was read";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), "Line too long in plinkar.hs");
  }
}

// The game's own longest entry: the highest score and a name of the most characters, each
// three bytes in UTF-8, in every place of the table.
TEST(HighScoreTable, ATableTheGameWritesNeverMeetsTheBound) {
  std::string name;
  for (int i = 0; i < MaxPlayerNameLength; ++i) name += "\u20AC";
  THighScoreTable table;
  // Nine equal entries of the greatest length, so each line is as long as the game can make it.
  table.fill(NewEntry(9999, name));
  const std::string file = HighScoreFileText(table);
  // The new 9999 is not above the nine equal ones, so it finds no place. The table must come back
  // unchanged, which also shows that no line was refused as too long.
  EXPECT_EQ(PlaceNewEntry(file, 9999, NewEntry(9999, name)), table);
}
