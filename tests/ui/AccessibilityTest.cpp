// What a screen reader hears, read through Qt's own accessibility interfaces while the
// accessibility of the toolkit is switched on, as it is on a desktop with a reader running:
// the window runs on a private X server and Qt's bridge finds a private accessibility bus.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "platform/controls/TfcLabel.h"
#include "platform/shell/Application.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/MessageBus.h"
#include "tests/harness/XServer.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A board without moves but two: b37 and b38 are green, and a purple pair on the bottom row
// leaves a move after the green one, so no end message comes.
std::vector<std::string> RoadOfOneClick() {
  std::vector<std::string> rows = Checkerboard();
  rows[7][3] = rows[8][3] = 'g';
  rows[9][12] = rows[9][13] = 'p';
  return rows;
}

std::string NameOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
}
std::string ValueOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Value).toStdString();
}
std::string DescriptionOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)
      ->text(QAccessible::Description)
      .toStdString();
}
QAccessible::Id IdOf(QObject* object) {
  return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object));
}

// What the toolkit told the reader, kept while it lives.
struct Notice {
  QObject* object;
  QAccessible::Event type;
  QVariant value;
};

class Listener {
 public:
  Listener() {
    Current = this;
    QAccessible::installUpdateHandler(Record);
  }
  ~Listener() {
    QAccessible::installUpdateHandler(nullptr);
    Current = nullptr;
  }
  int Count(QObject* object, QAccessible::Event type) const {
    int n = 0;
    for (const Notice& notice : FNotices) n += notice.object == object && notice.type == type;
    return n;
  }
  // The value of the last value change of the object; invalid when there was none.
  QVariant LastValue(QObject* object) const {
    QVariant value;
    for (const Notice& notice : FNotices)
      if (notice.object == object && notice.type == QAccessible::ValueChanged) value = notice.value;
    return value;
  }

 private:
  static void Record(QAccessibleEvent* event) {
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
      value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    Current->FNotices.push_back({event->object(), event->type(), value});
  }
  static inline Listener* Current = nullptr;
  std::vector<Notice> FNotices;
};

TEST(ScreenReader, IsListening) {
  EXPECT_TRUE(QAccessible::isActive());
}

// The road of one click: b37 and b38 are green, the seven blocks above fall by two rows.
TEST(ScreenReader, HearsWhatAMoveDidToTheCellsAndTheScore) {
  GameWindow game;
  game.SetBoard(RoadOfOneClick());
  TColorButton& b37 = game->Cell(3, 7);
  EXPECT_EQ(NameOf(&b37), "green, column 3, row 7");
  EXPECT_EQ(ValueOf(&b37), "green");
  EXPECT_EQ(NameOf(&game->Cell(3, 5)), "yellow, column 3, row 5");
  EXPECT_EQ(NameOf(&game->Cell(12, 9)), "purple, column 12, row 9");
  EXPECT_EQ(ValueOf(game->vScore), "0");

  Listener listener;
  FastClock clock;
  game.Click(3, 7);
  EXPECT_EQ(NameOf(&b37), "yellow, column 3, row 7");
  EXPECT_EQ(ValueOf(&b37), "yellow");
  EXPECT_EQ(NameOf(&game->Cell(3, 0)), "empty, column 3, row 0");
  EXPECT_EQ(ValueOf(&game->Cell(3, 1)), "empty");
  EXPECT_EQ(NameOf(&game->Cell(4, 7)), "red, column 4, row 7") << "a cell the move left alone";
  EXPECT_EQ(NameOf(game->vScore), "score 60");
  EXPECT_EQ(ValueOf(game->vScore), "60");
  QAccessibleValueInterface* score =
      QAccessible::queryAccessibleInterface(game->vScore)->valueInterface();
  ASSERT_TRUE(score);
  EXPECT_EQ(score->currentValue().toInt(), 60);
  EXPECT_EQ(score->maximumValue().toInt(), 9999);
  EXPECT_EQ(NameOf(game->bteller), "138 blocks left");

  // A cell says its colour in its name, so the change is a name change; the score is a
  // number, so its change is a value change.
  EXPECT_GE(listener.Count(&b37, QAccessible::NameChanged), 1);
  EXPECT_GE(listener.Count(&game->Cell(3, 0), QAccessible::NameChanged), 1);
  EXPECT_EQ(listener.Count(&game->Cell(4, 7), QAccessible::NameChanged), 0);
  EXPECT_EQ(listener.LastValue(game->vScore), QVariant(60));
  EXPECT_EQ(listener.Count(game->bteller, QAccessible::NameChanged), 1);
}

// Column 0 all green: the move empties it, and the column shift's passes recolour, hide and
// show the cells of every column again and again. The reader hears each cell once, after the
// move: its new name, and a hide only where the board now ends. A purple pair in column 6
// leaves a move, so no end message comes.
TEST(ScreenReader, HearsEachCellOnceAfterAColumnShift) {
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  for (std::string& row : rows) row[0] = 'g';
  rows[8][6] = rows[9][6] = 'p';
  game.SetBoard(rows);

  Listener listener;
  FastClock clock;
  game.Click(0, 0);
  for (int column = 0; column < ColumnCount; ++column) {
    for (int row = 0; row < RowCount; ++row) {
      TColorButton* cell = &game->Cell(column, row);
      SCOPED_TRACE(NameOf(cell));
      EXPECT_EQ(listener.Count(cell, QAccessible::NameChanged), 1);
      EXPECT_EQ(listener.Count(cell, QAccessible::ObjectHide), column == ColumnCount - 1);
      EXPECT_EQ(listener.Count(cell, QAccessible::ObjectShow), 0);
    }
  }
}

TEST(ScreenReader, FollowsTheFocusOverTheBoard) {
  GameWindow game;
  game.SetBoard(Checkerboard());
  ASSERT_TRUE(game.Activate());
  game->Cell(5, 5).SetFocus();
  Listener listener;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), &game->Cell(6, 5));
  EXPECT_EQ(listener.Count(&game->Cell(6, 5), QAccessible::Focus), 1);
  const QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&game->Cell(6, 5));
  EXPECT_EQ(cell->role(), QAccessible::Button);
  EXPECT_TRUE(cell->state().focused);
  EXPECT_EQ(cell->text(QAccessible::Name), "red, column 6, row 5");
}

struct Named {
  const char* control;
  std::function<QWidget*(TForm1&)> widget;
  std::string name;
  std::optional<std::string> value;  // what a reader reads as its value, where it holds one
};

class ControlNames : public ::testing::TestWithParam<Named> {};

TEST_P(ControlNames, AreTheirCaptions) {
  const Named& n = GetParam();
  GameWindow game;
  QWidget* widget = n.widget(game.Form());
  EXPECT_EQ(NameOf(widget), n.name);
  if (n.value) {
    EXPECT_EQ(ValueOf(widget), *n.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SidePanel, ControlNames,
    ::testing::Values(
        Named{"PlayerField", [](TForm1& f) { return f.Edit1; }, "Player", "Vostel"},
        Named{"Spinner", [](TForm1& f) { return f.SpinEdit1; }, "Number of colours", {}},
        Named{"SpinnersEditor", [](TForm1& f) { return f.SpinEdit1->Editor(); },
              "Number of colours", "5"},
        Named{"StartGame", [](TForm1& f) { return f.bStart; }, "START GAME", ""},
        Named{"Counter", [](TForm1& f) { return f.bteller; }, "140 blocks left", {}},
        Named{"Score", [](TForm1& f) { return f.vScore; }, "score 0", "0"},
        Named{"List", [](TForm1& f) { return f.Memo1; }, "HIGHSCORES", {}},
        Named{"SoundSwitch", [](TForm1& f) { return f.xSound; }, "sound", {}},
        Named{"PlayerLabel", [](TForm1& f) { return f.Label1; }, "Player", {}},
        Named{"Title", [](TForm1& f) { return f.fcLabel1; }, "Plinkar", {}},
        Named{"Board", [](TForm1& f) { return f.Panel1; }, "board", {}}),
    [](const auto& info) { return std::string(info.param.control); });

// Orca presents a control again only as a new focus: after a move that left the focus where it
// was, the cell comes back as a new accessible object with the news as its description.
TEST(ScreenReader, HearsTheMoveWithTheFocusedBlock) {
  GameWindow game;
  game.SetBoard(RoadOfOneClick());
  ASSERT_TRUE(game.Activate());
  TColorButton& b37 = game->Cell(3, 7);
  b37.SetFocus();
  const QAccessible::Id before = IdOf(&b37);
  Listener listener;
  FastClock clock;
  QTest::keyClick(&b37, Qt::Key_Space);
  ASSERT_EQ(QApplication::focusWidget(), &b37) << "a yellow block fell into the place";
  EXPECT_EQ(listener.Count(&b37, QAccessible::Focus), 1);
  EXPECT_NE(IdOf(&b37), before);
  EXPECT_EQ(NameOf(&b37), "yellow, column 3, row 7");
  EXPECT_EQ(DescriptionOf(&b37), "138 blocks left, score 60");
  EXPECT_EQ(listener.Count(&b37, QAccessible::NameChanged), 0)
      << "Orca 43 cannot read Qt 6.4's name change of the focused control";

  // The news goes with the focus: the next block has none, nor has this one any more.
  QTest::keyClick(&b37, Qt::Key_Right);
  EXPECT_EQ(DescriptionOf(&game->Cell(4, 7)), "");
  EXPECT_EQ(DescriptionOf(&b37), "");
}

TEST(ScreenReader, HearsTheMoveWithTheBlockTheFocusWentTo) {
  GameWindow game;
  std::vector<std::string> rows(RowCount, EmptyRow);
  rows[7] = "r.............";
  rows[8] = "g.............";
  rows[9] = "g..........pp.";
  game.SetBoard(rows);
  ASSERT_TRUE(game.Activate());
  game->Cell(0, 8).SetFocus();
  Listener listener;
  FastClock clock;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  TColorButton& b09 = game->Cell(0, 9);
  ASSERT_EQ(QApplication::focusWidget(), &b09);
  EXPECT_EQ(listener.Count(&b09, QAccessible::Focus), 1);
  EXPECT_EQ(NameOf(&b09), "red, column 0, row 9");
  EXPECT_EQ(DescriptionOf(&b09), NameOf(game->bteller) + ", " + NameOf(game->vScore));
  EXPECT_EQ(NameOf(game->bteller), "3 blocks left");
}

// A click takes no focus: the player's name field keeps it and is not presented again.
TEST(ScreenReader, HearsNoRepeatOfAFieldAfterAClick) {
  GameWindow game;
  game.SetBoard(RoadOfOneClick());
  ASSERT_TRUE(game.Activate());
  game->Edit1->setFocus();
  Listener listener;
  FastClock clock;
  game.Click(3, 7);
  ASSERT_EQ(NameOf(game->bteller), "138 blocks left");
  ASSERT_EQ(QApplication::focusWidget(), game->Edit1);
  EXPECT_EQ(listener.Count(game->Edit1, QAccessible::Focus), 0);
}

TEST(ScreenReader, HearsThatALoneBlockRemovedNothing) {
  GameWindow game;
  game.SetBoard(RoadOfOneClick());  // a move is left, so no end message
  ASSERT_TRUE(game.Activate());
  TColorButton& cell = game->Cell(5, 5);
  cell.SetFocus();
  Listener listener;
  FastClock clock;
  QTest::keyClick(&cell, Qt::Key_Space);
  ASSERT_EQ(QApplication::focusWidget(), &cell);
  EXPECT_EQ(listener.Count(&cell, QAccessible::Focus), 1);
  EXPECT_EQ(NameOf(&cell), "yellow, column 5, row 5");
  EXPECT_EQ(DescriptionOf(&cell), "lone block, nothing removed, 140 blocks left, score 0");
}

TEST(ScreenReader, HearsTheDeal) {
  GameWindow game;
  std::vector<std::string> rows(RowCount, EmptyRow);
  rows[9] = "gg.........pp.";
  game.SetBoard(rows);
  ASSERT_TRUE(game.Activate());
  game->bStart->SetFocus();
  Listener listener;
  QTest::keyClick(game->bStart, Qt::Key_Space);
  ASSERT_EQ(QApplication::focusWidget(), game->bStart);
  EXPECT_EQ(listener.Count(game->bStart, QAccessible::Focus), 1);
  EXPECT_EQ(NameOf(game->bStart), "START GAME");
  EXPECT_EQ(DescriptionOf(game->bStart), "140 blocks left");
}

TEST(ScreenReader, HearsEachStepOfTheSpinner) {
  GameWindow game;
  ASSERT_TRUE(game.Activate());
  QWidget* editor = game->SpinEdit1->Editor();
  editor->setFocus();
  QAccessibleInterface* spinner = QAccessible::queryAccessibleInterface(editor);
  EXPECT_EQ(spinner->role(), QAccessible::SpinBox);
  EXPECT_EQ(spinner->text(QAccessible::Name), "Number of colours");
  QAccessibleValueInterface* value = spinner->valueInterface();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->currentValue().toInt(), 5);
  EXPECT_EQ(value->minimumValue().toInt(), MinColourCount);
  EXPECT_EQ(value->maximumValue().toInt(), MaxColourCount);
  EXPECT_EQ(value->minimumStepSize().toInt(), 1);
  Listener listener;
  QTest::keyClick(editor, Qt::Key_Up);
  EXPECT_EQ(listener.LastValue(editor), QVariant(6));
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(listener.LastValue(editor), QVariant(5));
  EXPECT_EQ(listener.Count(editor, QAccessible::ValueChanged), 2);
  EXPECT_EQ(ValueOf(editor), "5");
}

// Qt reads a window of its own as a filler, and Orca then finds no title to read.
TEST(ScreenReader, ReadsTheWindowAsAFrameWithItsCaption) {
  GameWindow game;
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&game.Form());
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), " Plinkar");
}

// The board's menu, opened from a block: a menu with one item that holds a check mark and
// tells whether it is on.
TEST(ScreenReader, ReadsTheBoardsMenuAsAMenuWithItsCheckItemAndItsState) {
  GameWindow game;
  game.SetBoard(Checkerboard());
  ASSERT_TRUE(game.Activate());
  game->Cell(5, 5).SetFocus();
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "shapes on" : "shapes off");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup) << "no menu opened";
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), "board menu");
    ASSERT_EQ(menu->childCount(), 1);
    QAccessibleInterface* item = menu->child(0);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), "Shapes on the blocks");
    EXPECT_TRUE(item->state().checkable);
    EXPECT_EQ(item->state().checked, checked);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(game->Cell(5, 5).ShowSymbol(), !checked);
  }
}

TEST(ScreenReader, HearsTheMessageOfTheEnd) {
  GameWindow game;
  std::vector<std::string> rows(RowCount, EmptyRow);
  rows[9] = "gg............";
  game.SetBoard(rows);
  FastClock clock;
  std::string description, labelText;
  QAccessible::Role role = QAccessible::NoRole;
  QRect place, onScreen;
  DialogAnswerer answerer([&](const AnsweredDialog&) {
    QWidget* window = QApplication::activeModalWidget();
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(window);
    role = dialog->role();
    place = dialog->rect();
    onScreen = window->geometry();
    description = dialog->text(QAccessible::Description).toStdString();
    for (int i = 0; i < dialog->childCount(); ++i)
      if (dialog->child(i)->role() == QAccessible::StaticText)
        labelText = dialog->child(i)->text(QAccessible::Name).toStdString();
  });
  game.Click(0, 9);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(role, QAccessible::Dialog);
  EXPECT_EQ(place, onScreen);
  EXPECT_FALSE(place.isEmpty());
  EXPECT_EQ(description, "CONGRATULATIONS");
  EXPECT_EQ(labelText, "CONGRATULATIONS");
}

}  // namespace

// The X server, the session bus and the accessibility bus launcher of a desktop are started
// before the toolkit, which looks for them once. Qt then switches its accessibility on as it
// does for a screen reader.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  XServer x;
  MessageBus bus;
  TemporaryFolder logs;
  ChildOptions options;
  options.Arguments = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"};
  options.OutputFile = logs.Path() / "at-spi-bus-launcher.log";
  // The launcher names the accessibility bus's socket after the display, in the runtime folder:
  // in one of this run's own, no other test's bus on a display of the same number can take it
  // or remove it.
  options.Set = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(), "DISPLAY=" + x.DisplayName(),
                 "XDG_RUNTIME_DIR=" + logs.Path().string()};
  ChildProcess launcher(options);
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("DISPLAY", QByteArray::fromStdString(x.DisplayName()));
  qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(bus.Address()));
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  int result = 1;
  {
    QApplication qt(argc, argv);
    TApplication application;
    // The bridge switches on once it has reached the accessibility bus, from the event loop.
    for (int i = 0; i < 1000 && !QAccessible::isActive(); ++i) QTest::qWait(10);
    if (!QAccessible::isActive())
      std::fprintf(stderr, "Qt's accessibility did not switch on; the launcher said:\n%s\n",
                   launcher.Output().c_str());
    result = RUN_ALL_TESTS();
  }
  launcher.Stop(std::chrono::seconds(2));
  return result;
}
