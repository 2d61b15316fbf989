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
#include "tests/support/WindowDesign.h"

namespace {

// Compares a live window with the design tables: where each control lies and in which parent, the
// starting texts and values, the tab order, and what moves when the window is resized. ToQRect and
// Control let the tests walk the tables, one turning a table rectangle into Qt's type, the other
// finding a control by its name. Each test builds its own GameWindow, so no change carries over to
// the next.
QRect ToQRect(const Rect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

// Null when the component found is not a TControl, so callers assert on the result before they use
// it.
TControl* Control(GameWindow& game, std::string_view name) {
  return dynamic_cast<TControl*>(game->FindComponent(name));
}

TEST(Window, DesignPlacesEveryControl) {
  GameWindow game;
  EXPECT_EQ(game->windowTitle(), " Plinkar");
  EXPECT_EQ(game->size(), QSize(DesignWidth, DesignHeight));
  EXPECT_FALSE(game->windowIcon().isNull());
  EXPECT_EQ(game->font().family(), "Arial");
  EXPECT_EQ(game->font().pixelSize(), 12);

  for (const DesignPlace& p : DesignPlaces) {
    SCOPED_TRACE(p.Name);
    TControl* control = Control(game, p.Name);
    ASSERT_NE(control, nullptr);
    // geometry() is relative to the parent, so the bounds fix a place in the window only together
    // with the parent's name checked next.
    EXPECT_EQ(control->Widget()->geometry(), ToQRect(p.Bounds));
    EXPECT_EQ(dynamic_cast<TComponent*>(control->Parent())->Name(), p.Parent);
  }
  // Labels size themselves to their text but keep their left edge.
  for (const DesignPlace& p : DesignLabels) {
    SCOPED_TRACE(p.Name);
    TControl* control = Control(game, p.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(QPoint(control->Left(), control->Top()), QPoint(p.Bounds.Left, p.Bounds.Top));
    EXPECT_EQ(dynamic_cast<TComponent*>(control->Parent())->Name(), p.Parent);
    EXPECT_GT(control->Width(), 0);
  }

  EXPECT_EQ(game->Edit1->Text(), "Vostel");
  EXPECT_EQ(game->SpinEdit1->Value(), DesignColourCount);
  EXPECT_EQ(game->bStart->Caption(), "START GAME");
  // 14 columns by 10 rows; the counter shows the full board before anything is dealt.
  EXPECT_EQ(game->bteller->Caption(), "140 blocks left");
  EXPECT_EQ(game->vScore->Value(), 0);
  EXPECT_EQ(game->Label3->Caption(), "HIGHSCORES");
  EXPECT_TRUE(game->xSound->Checked());
  EXPECT_EQ(game->xSound->text(), "sound");
}

TEST(Window, IsCentredOnTheDesktop) {
  GameWindow game;
  // The available geometry leaves out room the desktop reserves, such as a task bar.
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  // Within the few pixels a window frame may take.
  EXPECT_NEAR(game->geometry().center().x(), desktop.center().x(), 4);
  EXPECT_NEAR(game->geometry().center().y(), desktop.center().y(), 4);
}

TEST(Window, CounterKeepsItsLeftEdgeWhateverItsText) {
  GameWindow game;
  // Measured before the longer caption is set. No events run in between, so the label has to
  // resize within SetCaption itself.
  const int oneDigit = [&] {
    game->bteller->SetCaption("1 blocks left");
    return game->bteller->Width();
  }();
  game->bteller->SetCaption("140 blocks left");
  EXPECT_EQ(game->bteller->Left(), PlaceOf("bteller").Left);
  EXPECT_GT(game->bteller->Width(), oneDigit);
}

TEST(Window, TabOrderOfTheSidePanel) {
  GameWindow game;
  game->Memo1->setFocus();
  // Each Tab starts from the control the last one reached, so the order matters. In the spin edit
  // it is the inner editor that takes the focus.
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
  // Bound by position: width has to stay the first member of WindowSize.
  const auto [width, height] = GetParam();
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  game->resize(width, height);
  // Runs the event loop so that pending resize and layout events are handled before the geometry
  // is read.
  QTest::qWait(10);

  const Rect gradient = PlaceOf("VrGradient1");
  EXPECT_EQ(game->Panel2->geometry(), QRect(0, 0, width, Header.Height));
  EXPECT_EQ(game->Panel3->width(), SidePanel.Width);
  EXPECT_EQ(game->Panel3->x(), width - SidePanel.Width);
  EXPECT_EQ(game->Panel1->geometry().topLeft(), QPoint(BoardPanel.Left, BoardPanel.Top));
  // In a window narrower than the side panel, Panel3 starts left of the window at a negative x and
  // nothing is left for the board panel.
  EXPECT_EQ(game->Panel1->width(), std::max(0, width - SidePanel.Width));
  EXPECT_EQ(game->VrGradient1->geometry(),
            QRect(gradient.Left, gradient.Top, width - 2 * gradient.Left, gradient.Height));
  EXPECT_EQ(game->Image1->geometry(), ToQRect(PlaceOf("Image1")));
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      ASSERT_EQ(game->Cell(c, r).geometry(), QRect(CellLeft(c), CellTop(r), CellSize, CellSize));

  // The click takes the green pair, 140 - 2 = 138, and columns 0 and 1 fall by one row, which
  // empties their top cells. Columns 5 and 6 don't fall, so the purple pair is still a move.
  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  rows[0][5] = rows[0][6] = 'p';
  game.SetBoard(rows);
  FastClock clock;
  // Row 9 starts 12 + 32 * 9 = 300 pixels down the board panel, below the lower edge of the
  // windows 200 and 70 high. The click returns when the move is over, so the results can be read
  // at once.
  game.Click(1, 9);
  EXPECT_EQ(game->BlocksLeft, 138);
  EXPECT_EQ(game.Board()[0].substr(0, 2), "..");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(WindowSize{900, 600},
                                           WindowSize{DesignWidth, DesignHeight},
                                           WindowSize{300, 200}, WindowSize{170, 70}),
                         [](const auto& info) {
                           // Joined by a letter, as in 900x600, because test names may hold only
                           // letters, digits and underscores.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(Window, SurvivesTinySizes) {
  GameWindow game;
  for (QSize size :
       {QSize(1, 1), QSize(50, 30), QSize(2000, 20), QSize(DesignWidth, DesignHeight)}) {
    // Each size is laid out and painted; the loop passes if nothing crashes. The design size comes
    // last so that the board panel can be compared with its original bounds.
    game->resize(size);
    QTest::qWait(5);
    game->grab();
  }
  EXPECT_EQ(game->Panel1->geometry(), ToQRect(BoardPanel));
}

}  // namespace
