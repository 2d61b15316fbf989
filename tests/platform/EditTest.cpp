// The player's name field holds one line: nothing that could end or cut a line of the
// high-score file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/TEdit.h"

namespace {

struct PasteCase {
  const char* pasted;
  const char* kept;
};

class EditPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(EditPaste, KeepsTheFirstLineOnly) {
  TEdit edit(nullptr, "Edit1");
  edit.show();
  // Typed first, so each expected text is "Vo" plus `kept`, which shows that the paste leaves
  // earlier input alone.
  QTest::keyClicks(&edit, "Vo");
  QApplication::clipboard()->setText(QString::fromUtf8(GetParam().pasted));
  edit.paste();
  EXPECT_EQ(edit.Text(), std::string("Vo") + GetParam().kept);
}

// A carriage return, a line feed or the pair ends the kept part, so a leading break keeps nothing.
// The byte 0x1A is dropped without ending it: A, 0x1A, B gives "AB". That literal is written in
// two pieces because B is a hex digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(Texts, EditPaste,
                         ::testing::Values(PasteCase{"stel", "stel"},
                                           PasteCase{"Ann\r\nBob", "Ann"},
                                           PasteCase{"Ann\nBob", "Ann"},
                                           PasteCase{"Ann\rBob", "Ann"}, PasteCase{"\nBob", ""},
                                           PasteCase{"A\x1A"
                                                     "B",
                                                     "AB"},
                                           PasteCase{"Zo\xC3\xAB", "Zo\xC3\xAB"}));

TEST(Edit, SetTextKeepsTheFirstLineToo) {
  TEdit edit(nullptr, "Edit1");
  edit.SetText("first\r\nsecond");
  EXPECT_EQ(edit.Text(), "first");
}

}  // namespace
