/*
 * Checks how the memo fills its lines from a file and how it behaves as an editable, wrapping text
 * field. The loading cases share one parameterized test that writes raw bytes to a temporary
 * folder, loads them and compares the resulting lines; one table feeds it line ends and encodings,
 * another the size limits. The remaining tests drive a memo directly and look at its lines,
 * layout, scroll bars and palette. Each test builds its own memo, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/TMemo.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The bytes are written as they stand and need not be UTF-8: a lone 0xE9 has to come back as the
// UTF-8 pair 0xC3 0xA9.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // UTF-8
};
// Found by googletest when it prints a parameter. The name alone keeps a failure readable, as one
// case holds a megabyte of text.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class MemoLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MemoLoadTest, SplitsAtCrLfOrCrLfAndShowsTheText) {
  TemporaryFolder folder;
  folder.Write("plinkar.hs", GetParam().bytes);
  TMemo memo(nullptr, "Memo1");
  // Old text to be replaced: the empty file must leave no lines at all, not this one.
  memo.SetLines({"Memo1"});
  memo.LoadFromFile(folder.File("plinkar.hs"));
  EXPECT_EQ(memo.Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, MemoLoadTest,
    ::testing::Values(LoadCase{"CrLf",
                               "1. 1000 - Vostel\r\n2. 900 - Vostel\r\n",
                               {"1. 1000 - Vostel", "2. 900 - Vostel"}},
                      LoadCase{"MixedEnds", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                      LoadCase{"EmptyLinesKept", "a\n\nb\r\n\r\n", {"a", "", "b", ""}},
                      LoadCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}}, LoadCase{"Empty", "", {}},
                      LoadCase{"WindowsByte", "3. 800 - Jos\xE9\r\n", {"3. 800 - Jos\xC3\xA9"}},
                      LoadCase{"Utf8", "3. 800 - Zo\xC3\xAB\r\n", {"3. 800 - Zo\xC3\xAB"}},
                      LoadCase{"NbspKept",
                               "a\xC2\xA0"
                               "b",
                               {"a\xC2\xA0"
                                "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// However long or large the file, the list shows its start, within bounds a player's table
// never reaches: its first 64 KiB, of those the first 100 lines, each up to 500 characters.
INSTANTIATE_TEST_SUITE_P(
    Bounds, MemoLoadTest,
    ::testing::Values(
        LoadCase{"LongLineCutAt500Characters", std::string(1 << 20, 'x'), {std::string(500, 'x')}},
        LoadCase{"CutBetweenCharacters",
                 [] {
                   std::string e;
                   // 600 characters of two bytes each, 1200 bytes in all. The 500 that remain take
                   // 1000 bytes, so the limit counts characters and no pair is split.
                   for (int i = 0; i < 600; ++i) e += "\xC3\xA9";
                   return e;
                 }(),
                 {[] {
                   std::string e;
                   for (int i = 0; i < 500; ++i) e += "\xC3\xA9";
                   return e;
                 }()}},
        LoadCase{"First100Lines", std::string(10000, '\n'), std::vector<std::string>(100, "")},
        LoadCase{"First64KiB",
                 "1. 5 - A\r\n" + std::string(70000, 'b') + "\r\n3. 4 - C\r\n",
                 {"1. 5 - A", std::string(500, 'b')}},
        LoadCase{"LongNameTheGameWroteIsWhole",
                 "1. 5000 - " + std::string(480, 'n') + "\r\n",
                 {"1. 5000 - " + std::string(480, 'n')}},
        LoadCase{"SeparatorsShowAsSpaces",
                 "1. 500 - Ann\xE2\x80\xA8"
                 "Bob\r\n2. 400 - Cy\xE2\x80\xA9"
                 "Di\r\n",
                 {"1. 500 - Ann Bob", "2. 400 - Cy Di"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Memo, ShowsANameWithASeparatorOnOneLine) {
  TemporaryFolder folder;
  folder.Write("plinkar.hs",
               "1. 500 - A\xE2\x80\xA8"
               "B\r\n2. 400 - C\xE2\x80\xA9"
               "D\r\n3. 300 - E\xC2\x85"
               "F\r\n");
  TMemo memo(nullptr, "Memo1");
  memo.SetBounds(0, 0, 149, 145);
  memo.show();
  memo.LoadFromFile(folder.File("plinkar.hs"));
  // Lets the layout run at the real width before the lines are counted.
  QCoreApplication::processEvents();
  // Three blocks for three file lines: a separator inside a name must not start a paragraph, nor,
  // as checked below, a second line within one.
  ASSERT_EQ(memo.document()->blockCount(), 3);
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
}

TEST(Memo, CannotOpenFileNamesThePathAndKeepsTheLines) {
  TemporaryFolder folder;
  TMemo memo(nullptr, "Memo1");
  memo.SetLines({"1. 1000 - Vostel"});
  // The folder exists but the file was never written, so opening it must fail.
  const std::string path = folder.File("plinkar.hs");
  try {
    memo.LoadFromFile(path);
    // Reached only if loading returns normally, which would otherwise pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.what(), "Cannot open file " + path);
  }
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{"1. 1000 - Vostel"});
}

TEST(Memo, ThePlayerCanTypeIntoItAndClearEmptiesIt) {
  TMemo memo(nullptr, "Memo1");
  memo.SetBounds(0, 0, 149, 145);
  memo.SetLines({"1. 1000 - Vostel"});
  memo.show();
  memo.setFocus();
  // Typing goes in at the cursor, so it is moved behind the existing text first.
  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, " ok");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClicks(&memo, "x");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"1. 1000 - Vostel ok", "x"}));
  memo.Clear();
  // A cleared memo gives no lines, not one empty line, just as an empty file does.
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{});
}

TEST(Memo, WrapsLongLinesWithoutScrollBars) {
  TMemo memo(nullptr, "Memo1");
  memo.SetBounds(0, 0, 149, 145);
  // Thirty lines are far more than 145 pixels of height can show, and each is too long for the
  // width, so both scroll bars would have a reason to appear.
  memo.SetLines(std::vector<std::string>(30, "1. 1000 - Vostel Vostel Vostel Vostel"));
  memo.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(memo.verticalScrollBar()->isVisible());
  EXPECT_FALSE(memo.horizontalScrollBar()->isVisible());
  EXPECT_GT(memo.document()->firstBlock().layout()->lineCount(), 1);
  // Lines() gives the thirty lines that were set, not the wrapped rows on screen.
  EXPECT_EQ(memo.Lines().size(), 30u);
}

TEST(Memo, TakesItsColourAndFont) {
  TMemo memo(nullptr, "Memo1");
  memo.SetColor(Rgb(0x236C94));
  memo.SetFont(TFont{"Arial", 11, false, clWhite});
  EXPECT_EQ(memo.palette().color(QPalette::Base), QColor(0x23, 0x6C, 0x94));
  EXPECT_EQ(memo.palette().color(QPalette::Text), QColor(Qt::white));
  // The font's size is in pixels, not points.
  EXPECT_EQ(memo.font().pixelSize(), 11);
}

}  // namespace
