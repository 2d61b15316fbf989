// The main window's design: its geometry, controls, tab order and resizing.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TMemo.h"
#include "platform/controls/TPanel.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrGradient.h"
#include "platform/controls/TVrNum.h"
#include "platform/controls/TfcLabel.h"
#include "tests/support/GameWindow.h"

namespace {

struct Place {
  const char* name;
  QRect bounds;  // on its parent
  const char* parent;
};

TEST(Window, DesignPlacesEveryControl) {
  GameWindow game;
  EXPECT_EQ(game->windowTitle(), " Plinkar");
  EXPECT_EQ(game->size(), QSize(632, 407));
  EXPECT_FALSE(game->windowIcon().isNull());
  EXPECT_EQ(game->font().family(), "Arial");
  EXPECT_EQ(game->font().pixelSize(), 12);

  const Place places[] = {
      {"Panel2", {0, 0, 632, 61}, "Form1"},    {"Panel3", {468, 61, 164, 346}, "Form1"},
      {"Panel1", {0, 61, 468, 346}, "Form1"},  {"VrGradient1", {4, 4, 624, 53}, "Panel2"},
      {"Image1", {9, 13, 448, 320}, "Panel1"}, {"VrGradient2", {4, 4, 156, 338}, "Panel3"},
      {"Edit1", {56, 12, 97, 23}, "Panel3"},   {"SpinEdit1", {108, 40, 45, 24}, "Panel3"},
      {"bStart", {12, 68, 141, 25}, "Panel3"}, {"vScore", {48, 124, 65, 29}, "Panel3"},
      {"Memo1", {7, 176, 149, 145}, "Panel3"}, {"xSound", {56, 324, 61, 17}, "Panel3"},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    auto* control = dynamic_cast<TControl*>(game->FindComponent(p.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Widget()->geometry(), p.bounds);
    EXPECT_EQ(dynamic_cast<TComponent*>(control->Parent())->Name(), p.parent);
  }
  // Labels size themselves to their text but keep their left edge.
  const Place labels[] = {{"Label1", {12, 15, 0, 0}, "Panel3"},
                          {"Label2", {13, 44, 0, 0}, "Panel3"},
                          {"bteller", {40, 96, 0, 0}, "Panel3"},
                          {"Label3", {48, 162, 0, 0}, "Panel3"},
                          {"fcLabel1", {36, 9, 0, 0}, "Panel2"}};
  for (const Place& p : labels) {
    SCOPED_TRACE(p.name);
    auto* control = dynamic_cast<TControl*>(game->FindComponent(p.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(QPoint(control->Left(), control->Top()), p.bounds.topLeft());
    EXPECT_GT(control->Width(), 0);
  }

  EXPECT_EQ(game->Edit1->Text(), "Vostel");
  EXPECT_EQ(game->SpinEdit1->Value(), 5);
  EXPECT_EQ(game->bStart->Caption(), "START GAME");
  EXPECT_EQ(game->bteller->Caption(), "140 blocks left");
  EXPECT_EQ(game->vScore->Value(), 0);
  EXPECT_EQ(game->Label3->Caption(), "HIGHSCORES");
  EXPECT_TRUE(game->xSound->Checked());
  EXPECT_EQ(game->xSound->text(), "sound");
}

TEST(Window, IsCentredOnTheDesktop) {
  GameWindow game;
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  // Within the few pixels a window frame may take.
  EXPECT_NEAR(game->geometry().center().x(), desktop.center().x(), 4);
  EXPECT_NEAR(game->geometry().center().y(), desktop.center().y(), 4);
}

TEST(Window, CounterKeepsItsLeftEdgeWhateverItsText) {
  GameWindow game;
  const int oneDigit = [&] {
    game->bteller->SetCaption("1 blocks left");
    return game->bteller->Width();
  }();
  game->bteller->SetCaption("140 blocks left");
  EXPECT_EQ(game->bteller->Left(), 40);
  EXPECT_GT(game->bteller->Width(), oneDigit);
}

TEST(Window, TabOrderOfTheSidePanel) {
  GameWindow game;
  game->Memo1->setFocus();
  QWidget* expected[] = {game->Edit1, game->bStart, game->SpinEdit1->Editor(), game->xSound};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

struct WindowSize {
  int width, height;
};

class Resize : public ::testing::TestWithParam<WindowSize> {};

// Only the header widens and the board panel grows or shrinks; the picture and the cells keep
// their places on the board panel, and a click still reaches the right cell.
TEST_P(Resize, KeepsTheBoardInPlace) {
  const auto [width, height] = GetParam();
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  game->resize(width, height);
  QTest::qWait(10);

  EXPECT_EQ(game->Panel2->geometry(), QRect(0, 0, width, 61));
  EXPECT_EQ(game->Panel3->width(), 164);
  EXPECT_EQ(game->Panel3->x(), width - 164);
  EXPECT_EQ(game->Panel1->geometry().topLeft(), QPoint(0, 61));
  EXPECT_EQ(game->Panel1->width(), std::max(0, width - 164));
  EXPECT_EQ(game->VrGradient1->geometry(), QRect(4, 4, width - 8, 53));
  EXPECT_EQ(game->Image1->geometry(), QRect(9, 13, 448, 320));
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      ASSERT_EQ(game->Cell(c, r).geometry(), QRect(10 + 32 * c, 12 + 32 * r, 32, 32));

  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  rows[0][5] = rows[0][6] = 'p';
  game.SetBoard(rows);
  FastClock clock;
  game.Click(1, 9);
  EXPECT_EQ(game->BlocksLeft, 138);
  EXPECT_EQ(game.Board()[0].substr(0, 2), "..");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(WindowSize{900, 600}, WindowSize{632, 407},
                                           WindowSize{300, 200}, WindowSize{170, 70}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(Window, SurvivesTinySizes) {
  GameWindow game;
  for (QSize size : {QSize(1, 1), QSize(50, 30), QSize(2000, 20), QSize(632, 407)}) {
    game->resize(size);
    QTest::qWait(5);
    game->grab();
  }
  EXPECT_EQ(game->Panel1->geometry(), QRect(0, 61, 468, 346));
}

}  // namespace
