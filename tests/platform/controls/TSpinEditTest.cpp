// The spin edit: free typing, reading the value, stepping, clamping on focus loss.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <climits>
#include <string>

#include "platform/controls/TSpinEdit.h"

namespace {

// The colour-count spinner of the side panel, with a line edit after it in the tab chain.
class SpinEditTest : public ::testing::Test {
 protected:
  // The range is set before the value, as SetValue clamps to it. The spinner joins the host before
  // the edit, so Tab leads from the spinner to the edit. Tests that do not type start from 5.
  void SetUp() override {
    FHost.resize(200, 100);
    FSpin = new TSpinEdit(nullptr, "SpinEdit1");
    FSpin->setParent(&FHost);
    FSpin->setGeometry(108, 10, 45, 24);
    FSpin->SetMinValue(3);
    FSpin->SetMaxValue(9);
    FSpin->SetIncrement(1);
    FSpin->SetValue(5);
    FSpin->show();
    FOther = new QLineEdit(&FHost);
    FOther->setGeometry(10, 60, 100, 20);
    FHost.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FHost));
    FHost.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FHost));
  }

  // Clicks into the editor and types the text over what it held.
  void Type(const std::string& text) {
    QLineEdit* editor = FSpin->Editor();
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_TRUE(editor->hasFocus());
    editor->selectAll();
    // Empties the editor explicitly, since typing an empty text sends no keys and would leave the
    // old one.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString::fromStdString(text));
    ASSERT_EQ(FSpin->Text(), text);
  }

  QWidget FHost;
  TSpinEdit* FSpin = nullptr;
  QLineEdit* FOther = nullptr;
};

// Text that is no whole number reads as the minimum, 3: "abc", "5x", "6 6" and the empty text.
// Blanks around a number are ignored. Numbers too large for an int still go to the proper end, so
// 99999999999 reads as 9 and its negative as 3.
TEST_F(SpinEditTest, TypedTextReadsAsAValueInRange) {
  struct Case {
    const char* typed;
    int value;
  };
  const Case cases[] = {
      {"12", 9},         {"2", 3},    {"abc", 3}, {"", 3},  {"7", 7},           {" 4 ", 4},
      {"-1", 3},         {"+6", 6},   {"5x", 3},  {"-", 3}, {"99999999999", 9}, {"-99999999999", 3},
      {"2147483647", 9}, {"0009", 9}, {"6 6", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);  // typing is free: the text stays as typed
    EXPECT_EQ(FSpin->Value(), c.value);
    // Reading the value must not rewrite the text.
    EXPECT_EQ(FSpin->Text(), c.typed);
  }
}

enum class Action { UpArrow, DownArrow, UpKey, DownKey };

// A step starts from the value as read, already in range, and its result is clamped again. So "12"
// down gives 9 - 1 = 8, "abc" up gives 3 + 1 = 4, and "8" up by 2 gives 10, held at 9.
TEST_F(SpinEditTest, ArrowsAndKeysStepAndClamp) {
  struct Case {
    const char* typed;
    Action action;
    int increment;
    const char* after;
  };
  const Case cases[] = {
      {"5", Action::UpArrow, 1, "6"},   {"5", Action::DownArrow, 1, "4"},
      {"9", Action::UpArrow, 1, "9"},   {"3", Action::DownArrow, 1, "3"},
      {"12", Action::UpArrow, 1, "9"},  {"12", Action::DownKey, 1, "8"},
      {"abc", Action::UpKey, 1, "4"},   {"abc", Action::DownArrow, 1, "3"},
      {" 7 ", Action::DownKey, 1, "6"}, {"-5", Action::UpKey, 1, "4"},
      {"8", Action::UpKey, 1, "9"},     {"99999999999", Action::UpArrow, 1, "9"},
      {"5", Action::UpArrow, 2, "7"},   {"8", Action::UpKey, 2, "9"},
      {"4", Action::DownArrow, 2, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " step " + std::to_string(static_cast<int>(c.action)));
    // Set in each round, because the spinner keeps the increment of the case before.
    FSpin->SetIncrement(c.increment);
    Type(c.typed);
    switch (c.action) {
      case Action::UpArrow:
        QTest::mouseClick(FSpin->UpButton(), Qt::LeftButton);
        break;
      case Action::DownArrow:
        QTest::mouseClick(FSpin->DownButton(), Qt::LeftButton);
        break;
      case Action::UpKey:
        // Type has left the focus in the editor, so that is where the key arrives.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        break;
      case Action::DownKey:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    }
    EXPECT_EQ(FSpin->Text(), c.after);
    // The arrows leave the focus in the editor.
    EXPECT_TRUE(FSpin->Editor()->hasFocus());
  }
}

// The step from 5 to 6 belongs to the press; the release must not add a second one.
TEST_F(SpinEditTest, ArrowStepsOnceOnPressAndNotAgainOnRelease) {
  QTest::mousePress(FSpin->UpButton(), Qt::LeftButton);
  EXPECT_EQ(FSpin->Text(), "6");
  QTest::mouseRelease(FSpin->UpButton(), Qt::LeftButton);
  EXPECT_EQ(FSpin->Text(), "6");
}

// Reads the repeat settings instead of holding an arrow down, so the outcome does not depend on
// timing.
TEST_F(SpinEditTest, HeldArrowsRepeatAfter400msThenEvery100ms) {
  for (QAbstractButton* arrow : {FSpin->UpButton(), FSpin->DownButton()}) {
    EXPECT_TRUE(arrow->autoRepeat());
    EXPECT_EQ(arrow->autoRepeatDelay(), 400);
    EXPECT_EQ(arrow->autoRepeatInterval(), 100);
  }
}

// Leaving writes the value back as plain text: " 4 " loses its blanks, and "-0" reads as 0, below
// the range, and becomes "3". Type clicks back into the spinner at the start of each round.
TEST_F(SpinEditTest, FocusLeavingForAnotherControlBringsTheTextIntoRange) {
  struct Case {
    const char* typed;
    const char* after;
  };
  const Case cases[] = {{"abc", "3"}, {"12", "9"}, {" 4 ", "4"}, {"2", "3"},
                        {"7", "7"},   {"", "3"},   {"-0", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FOther->hasFocus());
    EXPECT_EQ(FSpin->Text(), c.after);
  }
}

// A message box or another window taking the focus for a while is not the player moving on
// to another control.
TEST_F(SpinEditTest, AnotherWindowTakingTheFocusLeavesTheText) {
  // A text that would turn into "3" if this loss of focus were treated like a Tab to another
  // control.
  Type("abc");
  QWidget other;
  other.resize(50, 50);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(FSpin->Editor()->hasFocus());
  EXPECT_EQ(FSpin->Text(), "abc");
}

// The window design puts the spinner into the tab chain by name, as any other control.
TEST_F(SpinEditTest, TakesItsPlaceInTheTabOrder) {
  auto* third = new QLineEdit(&FHost);
  third->setGeometry(10, 80, 100, 20);
  third->show();
  // Without this call Tab from FOther would reach the third edit, which was added after it; the
  // spinner stands before both.
  QWidget::setTabOrder(FOther, FSpin);
  FOther->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(FOther, Qt::Key_Tab);
  EXPECT_TRUE(FSpin->Editor()->hasFocus());
  // Focus given to the spinner itself must end up in its editor, where typing goes.
  FSpin->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(FSpin->Editor()->hasFocus());
}

// The extreme values of int check that clamping does not overflow on the way. Text and value must
// agree afterwards.
TEST_F(SpinEditTest, SetValueClamps) {
  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c :
       {Case{20, "9"}, Case{-4, "3"}, Case{6, "6"}, Case{INT_MIN, "3"}, Case{INT_MAX, "9"}}) {
    SCOPED_TRACE(c.value);
    FSpin->SetValue(c.value);
    EXPECT_EQ(FSpin->Text(), c.text);
    EXPECT_EQ(FSpin->Value(), std::stoi(c.text));
  }
}

TEST_F(SpinEditTest, EditorShowsTheBackgroundColour) {
  FSpin->SetColor(Rgb(0xD5ECFF));
  QLineEdit* editor = FSpin->Editor();
  EXPECT_LE(editor->geometry().right(), FSpin->UpButton()->geometry().left());
  const QImage picture = editor->grab().toImage();
  EXPECT_EQ(picture.pixelColor(editor->width() - 5, editor->height() / 2).name(), "#d5ecff");
}

// On the side panel's gradient nothing of what lies behind the spinner shows through it: no
// notch between the text field and its arrows, no corner.
TEST_F(SpinEditTest, CoversWhatLiesBehindIt) {
  // A strong magenta that the spinner's own parts do not use, so each pixel of it in the picture
  // is background showing through.
  const QColor behind(0xFF, 0x00, 0xFF);
  QPalette p = FHost.palette();
  p.setColor(QPalette::Window, behind);
  FHost.setPalette(p);
  FHost.setAutoFillBackground(true);
  FSpin->SetColor(Rgb(0xD5ECFF));
  // Grabs the host, cut to the spinner's rectangle, so that the host's background is painted under
  // the spinner and appears wherever the spinner leaves a pixel uncovered.
  const QImage picture = FHost.grab(FSpin->geometry()).toImage();
  int showing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) showing += picture.pixelColor(x, y) == behind;
  EXPECT_EQ(showing, 0);
}

// The ink rows of an arrow, from top to bottom, as the number of black pixels in each.
std::vector<int> InkRows(QAbstractButton* arrow) {
  // Rows without black are left out, so the result describes the arrow's shape wherever it sits on
  // the button.
  const QImage picture = arrow->grab().toImage();
  std::vector<int> rows;
  for (int y = 0; y < picture.height(); ++y) {
    int ink = 0;
    for (int x = 0; x < picture.width(); ++x) ink += picture.pixelColor(x, y) == Qt::black;
    if (ink > 0) rows.push_back(ink);
  }
  return rows;
}

// Qt's right() and bottom() name the last pixel inside a rectangle, hence width - 1 and height -
// 1.
TEST_F(SpinEditTest, ArrowsSitAtTheRightEdgeAndPointUpAndDown) {
  QAbstractButton* up = FSpin->UpButton();
  QAbstractButton* down = FSpin->DownButton();
  EXPECT_EQ(up->geometry().right(), FSpin->width() - 1);
  EXPECT_EQ(down->geometry().right(), FSpin->width() - 1);
  EXPECT_EQ(up->geometry().top(), 0);
  EXPECT_EQ(down->geometry().bottom(), FSpin->height() - 1);
  EXPECT_LE(up->geometry().bottom(), down->geometry().top());

  const std::vector<int> upRows = InkRows(up), downRows = InkRows(down);
  // With a single row the first and last would be the same one and say nothing about direction.
  ASSERT_GE(upRows.size(), 2u);
  ASSERT_GE(downRows.size(), 2u);
  // An arrow pointing up grows wider from top to bottom; one pointing down grows narrower.
  EXPECT_LT(upRows.front(), upRows.back());
  EXPECT_GT(downRows.front(), downRows.back());
}

}  // namespace
