// The player's name field holds one line: nothing that could end or cut a line of the
// high-score file. A paste or a drop puts the first line of its text in at the cursor and
// keeps what the field held.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "platform/controls/TEdit.h"
#include "platform/controls/TVrNum.h"
#include "scores/HighScoreTable.h"
#include "tests/support/GameWindow.h"
#include "tools/FileBytes.h"
#include "ui/Plinkar1.h"

namespace {

struct PasteCase {
  const char* name;
  const char* pasted;
  const char* kept;
};
void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

// Every way a text arrives from outside: Ctrl+V, Shift+Insert, the context menu's Paste and
// a drop. Each starts with "Vostel" in the field and the cursor after "Vo".
struct PasteRoute {
  const char* name;
  std::function<void(TEdit&, const QString&)> paste;
};

void PasteFromMenu(TEdit& edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&edit, &event);
  const QList<QMenu*> menus = edit.findChildren<QMenu*>();
  ASSERT_EQ(menus.size(), 1) << "no context menu";
  QMenu* menu = menus.front();
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith("&Paste")) paste = a;
  ASSERT_TRUE(paste) << "no Paste in the menu";
  paste->trigger();
  delete menu;
}

void Drop(TEdit& edit, const QString& text) {
  QMimeData data;
  data.setText(text);
  // Dropped where the cursor is: after "Vo".
  const QPoint at = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &drop);
}

const PasteRoute Routes[] = {
    {"CtrlV",
     [](TEdit& edit, const QString& text) {
       QApplication::clipboard()->setText(text);
       QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
     }},
    {"ShiftInsert",
     [](TEdit& edit, const QString& text) {
       QApplication::clipboard()->setText(text);
       QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"Menu", PasteFromMenu},
    {"Drop", Drop},
};

class EditPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(EditPaste, InsertsTheFirstLineAtTheCursorAndKeepsTheField) {
  for (const PasteRoute& route : Routes) {
    TEdit edit(nullptr, "Edit1");
    edit.resize(200, 23);
    edit.show();
    edit.setFocus();
    edit.SetText("Vostel");
    edit.setCursorPosition(2);
    route.paste(edit, QString::fromUtf8(GetParam().pasted));
    EXPECT_EQ(edit.Text(), std::string("Vo") + GetParam().kept + "stel") << route.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EditPaste,
                         ::testing::Values(PasteCase{"OneLine", "Ann", "Ann"},
                                           PasteCase{"CrLf", "Ann\r\nBob", "Ann"},
                                           PasteCase{"Lf", "Ann\nBob", "Ann"},
                                           PasteCase{"Cr", "Ann\rBob", "Ann"},
                                           PasteCase{"Nel",
                                                     "Ann\xC2\x85"
                                                     "Bob",
                                                     "Ann"},
                                           PasteCase{"LineSeparator",
                                                     "Ann\xE2\x80\xA8"
                                                     "Bob",
                                                     "Ann"},
                                           PasteCase{"ParagraphSeparator",
                                                     "Ann\xE2\x80\xA9"
                                                     "Bob",
                                                     "Ann"},
                                           PasteCase{"BreakFirst", "\nBob", ""},
                                           PasteCase{"EndOfDataDropped",
                                                     "A\x1A"
                                                     "B",
                                                     "AB"},
                                           PasteCase{"Utf8", "Zo\xC3\xAB", "Zo\xC3\xAB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Edit, APasteReplacesTheSelectionOnly) {
  TEdit edit(nullptr, "Edit1");
  edit.show();
  edit.SetText("Vostel");
  edit.setSelection(1, 3);  // "ost"
  QApplication::clipboard()->setText("ANN\nBOB");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.Text(), "VANNel");
  EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST(Edit, SetTextKeepsTheFirstLineToo) {
  TEdit edit(nullptr, "Edit1");
  edit.SetText("first\r\nsecond");
  EXPECT_EQ(edit.Text(), "first");
  edit.SetText("first\xE2\x80\xA8second");
  EXPECT_EQ(edit.Text(), "first");
}

TEST(Edit, HasNoLengthLimit) {
  TEdit edit(nullptr, "Edit1");
  edit.show();
  const std::string name(40000, 'n');
  QApplication::clipboard()->setText(QString::fromStdString(name));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.Text(), name + "x");
}

// The player's field of the game's window takes a name of at most MaxPlayerNameLength
// characters: a huge paste by any route is cut there, never inside a character of two halves.
TEST(Edit, ThePlayersFieldCutsAHugePasteAtItsBound) {
  const qsizetype room = MaxPlayerNameLength - 6;  // beside "Vostel"
  const QString huge(5 << 20, 'n');
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString pairAtTheCut = QString(room - 1, 'n') + pair + "n";
  const QString endingInAPair = QString(room - 1, 'n') + pair;
  for (const PasteRoute& route : Routes) {
    for (const QString& pasted : {huge, pairAtTheCut, endingInAPair}) {
      GameWindow game;
      TEdit& edit = *game.Form().Edit1;
      edit.setFocus();
      edit.SetText("Vostel");
      edit.setCursorPosition(2);
      route.paste(edit, pasted);
      const qsizetype kept = pasted == huge ? room : room - 1;
      EXPECT_EQ(edit.text(), "Vo" + QString(kept, 'n') + "stel") << route.name;
    }
  }
}

}  // namespace

namespace {

// The ways a player types: a key press carrying the text, as a keyboard layout or a compose
// sequence sends one, and an input method's commit.
const PasteRoute Typing[] = {{"KeyPress",
                              [](TEdit& edit, const QString& text) {
                                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
                                QApplication::sendEvent(&edit, &press);
                              }},
                             {"InputMethod", [](TEdit& edit, const QString& text) {
                                QInputMethodEvent commit;
                                commit.setCommitString(text);
                                QApplication::sendEvent(&edit, &commit);
                              }}};

// A character of two halves typed into the player's field, with `room` characters left before
// its bound: it goes in whole, or not at all when only one half would fit.
TEST(Edit, ThePlayersFieldTakesATypedCharacterWholeOrNotAtAll) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const struct {
    qsizetype room;
    QString kept;
  } cases[] = {{2, emoji}, {1, {}}, {0, {}}};
  for (const PasteRoute& route : Typing) {
    for (const auto& c : cases) {
      GameWindow game;
      TEdit& edit = *game.Form().Edit1;
      edit.setFocus();
      const QString held(MaxPlayerNameLength - c.room, 'n');
      edit.setText(held);
      route.paste(edit, emoji);
      // The field's last characters, from the last one it held before.
      const auto tail = [&] { return edit.text().sliced(held.size() - 1).toStdString(); };
      EXPECT_EQ(tail(), ("n" + c.kept).toStdString()) << route.name << ", room " << c.room;
      QTest::keyClick(&edit, Qt::Key_Backspace);  // the bound never keeps the player from deleting
      EXPECT_EQ(edit.text().size(), held.size() - (c.kept.isEmpty() ? 1 : 0))
          << route.name << ", room " << c.room;
    }
  }
}

// Text that meets the bound of the player's field, pasted or typed after what the field holds
// (`held`, at its end, with `room` UTF-16 units left before the bound): the cut comes between
// characters as the player sees them, also where a character began in the field already, and
// the field then ends in `ends` where it ended in `held`.
struct ClusterCase {
  const char* name;
  const char* held;
  const char* offered;
  qsizetype room;
  const char* ends;
};

#define FAMILY "\U0001F468\u200D\U0001F469\u200D\U0001F467"  // man, woman and girl: 8 units

const ClusterCase ClusterCases[] = {
    {"DecomposedAccents", "", "e\u0301e\u0301e\u0301", 5, "e\u0301e\u0301"},
    {"TwoMarksOnALetter", "", "e\u0301\u0323x", 2, ""},
    // The letter typed before its accents goes when they do not fit.
    {"MarksOfTheLetterHeld", "e", "\u0301\u0323x", 1, ""},
    {"MarksOfTheLetterHeldFit", "e", "\u0301\u0323x", 2, "e\u0301\u0323"},
    {"EmojiSequence", "", FAMILY FAMILY, 15, FAMILY},
    {"EmojiSequenceTooLong", "", FAMILY, 7, ""},
    {"SkinTone", "", "\U0001F44D\U0001F3FD", 3, ""},
    {"Flags", "", "\U0001F1F3\U0001F1F1\U0001F1E7\U0001F1EA", 6, "\U0001F1F3\U0001F1F1"},
    {"HalfAFlagLeft", "", "\U0001F1F3\U0001F1F1", 3, ""},
    // The field ends in half a flag: the first letter pasted completes it, and the next two
    // make the next flag.
    {"AfterHalfAFlag", "\U0001F1F3", "\U0001F1F1\U0001F1E7\U0001F1EA", 4, "\U0001F1F3\U0001F1F1"},
};

class ThePlayersBound : public ::testing::TestWithParam<ClusterCase> {};
void PrintTo(const ClusterCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(ThePlayersBound, SplitsNoCharacterInTheFieldOrTheTable) {
  const ClusterCase& c = GetParam();
  const QString filler(MaxPlayerNameLength - c.room - QString::fromUtf8(c.held).size(), 'n');
  const QString held = filler + QString::fromUtf8(c.held);
  const QString expected = filler + QString::fromUtf8(c.ends);
  for (std::span<const PasteRoute> routes :
       {std::span<const PasteRoute>(Routes), std::span<const PasteRoute>(Typing)}) {
    for (const PasteRoute& route : routes) {
      GameWindow game;
      TEdit& edit = *game.Form().Edit1;
      edit.setFocus();
      edit.setText(held);
      route.paste(edit, QString::fromUtf8(c.offered));
      EXPECT_EQ(edit.text().sliced(filler.size()).toStdString(), c.ends) << route.name;
      game->vScore->SetValue(9999);
      game->SaveScore();
      const std::string table = ReadFileBytes(game.DataDir() + HighScoreFileName);
      const std::string first = table.substr(0, table.find("\r\n"));
      EXPECT_TRUE(first == "1. 9999 - " + expected.toStdString())
          << route.name << ": the table's line ends in " << first.substr(first.size() - 20);
      EXPECT_LE(first.size(), MaxLineBytes);
    }
  }
}

// A letter and 600 decomposed accented letters, pasted into the empty field, or typed into it
// a key for each letter and one for each accent: the field keeps the first letter and 499 of
// the others, the last with its accent.
TEST(Edit, ADecomposedNameAtTheBoundEndsWithAWholeLetter) {
  QString name = "a";
  for (int i = 0; i < 600; ++i) name += QString::fromUtf8("e\u0301");
  const PasteRoute keyByKey = {"KeyByKey", [](TEdit& edit, const QString& text) {
                                 for (QChar unit : text) Typing[0].paste(edit, QString(unit));
                               }};
  std::vector<PasteRoute> routes(std::begin(Routes), std::end(Routes));
  routes.push_back(keyByKey);
  for (const PasteRoute& route : routes) {
    GameWindow game;
    TEdit& edit = *game.Form().Edit1;
    edit.setFocus();
    edit.setText("");
    route.paste(edit, name);
    EXPECT_EQ(edit.text(), name.first(MaxPlayerNameLength - 1)) << route.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ThePlayersBound, ::testing::ValuesIn(ClusterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
