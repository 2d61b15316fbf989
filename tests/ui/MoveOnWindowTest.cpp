// Moves on the real window with the real clock: the road of one click, the pause, and what
// happens to clicks that arrive while a move is still running.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QTimer>
#include <limits>

#include "platform/base/Clock.h"
#include "platform/controls/QtColor.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TVrNum.h"
#include "tests/support/Dialogs.h"
#include "tests/support/GameWindow.h"

namespace {

const std::string& E = EmptyRow;

// Runs f once, after ms milliseconds of the event loop.
void After(int ms, std::function<void()> f) {
  QTimer::singleShot(ms, f);
}

// The colour the window has put on the screen at the centre of a cell: read from the
// offscreen platform's picture of the window, which only painting changes, unlike a grab,
// which draws the widgets afresh from their state.
TColor ShownAt(TForm1& form, int column, int row) {
  const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
  return FromQColor(
      screen.pixelColor(form.Cell(column, row).mapTo(&form, QPoint(CellSize / 2, CellSize / 2))));
}

// The green block b37 has one green neighbour, below it: the click removes both, the seven
// blocks above fall by two rows, and 60 points show with five colours.
TEST(RoadOfOneClick, GreenPairInColumnThree) {
  GameWindow game;
  QTest::mouseClick(game->bStart, Qt::LeftButton);
  std::vector<std::string> rows = Checkerboard();
  rows[7][3] = 'g';
  rows[8][3] = 'g';
  rows[9][12] = rows[9][13] = 'p';  // a move is left afterwards
  game.SetBoard(rows);
  // The board as set is on the screen before the click, so nothing left to paint from the
  // deal can bring the marked pair to the screen during the pause.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return ShownAt(game.Form(), 3, 7) == clGreen && ShownAt(game.Form(), 3, 8) == clGreen;
  }));

  std::vector<std::string> whilePaused;
  bool whiteOnScreen = false;
  After(150, [&] {
    whilePaused = game.Board();
    whiteOnScreen = ShownAt(game.Form(), 3, 7) == clWhite && ShownAt(game.Form(), 3, 8) == clWhite;
  });
  DialogAnswerer answerer;
  game.Click(3, 7);

  std::vector<std::string> marked = rows;
  marked[7][3] = marked[8][3] = 'W';
  EXPECT_EQ(whilePaused, marked);
  EXPECT_TRUE(whiteOnScreen);

  std::vector<std::string> expected = rows;
  for (int r = 8; r >= 2; --r) expected[r][3] = rows[r - 2][3];
  expected[0][3] = expected[1][3] = '.';
  EXPECT_EQ(game.Board(), expected);
  EXPECT_EQ(game->bteller->Caption(), "138 blocks left");
  EXPECT_EQ(game->BlocksLeft, 138);
  EXPECT_EQ(game->vScore->Value(), 60);
  EXPECT_TRUE(answerer.Seen().empty());
}

// Gives the listed readings in turn and counts every reading taken. Past the list the clock
// races: it reads the top of the count, then 0 as it wraps, and so on, so even a faulty pause
// ends soon.
struct ClockReadings {
  std::vector<std::uint32_t> values;
  std::size_t next = 0;
  std::uint32_t operator()() {
    const std::size_t reading = next++;
    if (reading < values.size()) return values[reading];
    return (reading - values.size()) % 2 == 0 ? std::numeric_limits<std::uint32_t>::max() : 0;
  }
};

struct PauseCase {
  const char* name;
  std::vector<std::uint32_t> readings;
  std::size_t readingsTaken;
};

class PauseTest : public ::testing::TestWithParam<PauseCase> {};

// The pause handles events at least once and ends at the first reading later than t0 + 300;
// a deadline past the top of the 32-bit count ends it at once, and so does a count that
// wraps while the pause runs.
TEST_P(PauseTest, EndsAtTheFirstReadingPastTheDeadline) {
  GameWindow game;
  auto clock = std::make_shared<ClockReadings>(ClockReadings{GetParam().readings});
  SetClockSource([clock] { return (*clock)(); });
  bool handled = false;
  QMetaObject::invokeMethod(
      &game.Form(), [&] { handled = true; }, Qt::QueuedConnection);
  // Wakes the pause's wait now and then: a pause that waits for a deadline it has missed
  // reads the clock again, gets the top of the count and ends.
  QTimer wake;
  wake.start(20);
  game->Pause();
  SetClockSource({});
  EXPECT_TRUE(handled);
  EXPECT_EQ(clock->next, GetParam().readingsTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, PauseTest,
    ::testing::Values(PauseCase{"PastAtOnce", {1000, 1301}, 2},
                      PauseCase{"ExactlyTheDeadlineStillWaits", {1000, 1100, 1300, 1301}, 4},
                      PauseCase{"DeadlineWrapsPastTheTop", {0xFFFFFF00u, 0xFFFFFF01u}, 2},
                      PauseCase{"ClockWrapsDuringThePause", {0xFFFFFE00u, 0xFFFFFF00u, 0x2Du}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClicksDuringAMove, AnotherCellIsIgnored) {
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  rows[9][10] = rows[9][11] = 't';
  game.SetBoard(rows);
  After(100, [&] { game.Click(10, 9); });
  DialogAnswerer answerer;
  game.Click(0, 9);

  std::vector<std::string> expected = rows;
  for (int c : {0, 1}) {
    for (int r = 9; r >= 1; --r) expected[r][c] = rows[r - 1][c];
    expected[0][c] = '.';
  }
  EXPECT_EQ(game.Board(), expected);  // the teal pair is still there
  EXPECT_EQ(game->bteller->Caption(), "138 blocks left");
}

TEST(ClicksDuringAMove, MarkedCellDoesNothing) {
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  game.SetBoard(rows);
  After(100, [&] { game.Click(1, 9); });  // white now
  DialogAnswerer answerer;
  game.Click(0, 9);
  EXPECT_EQ(game->bteller->Caption(), "138 blocks left");
  EXPECT_EQ(game->vScore->Value(), 60);

  // Outside a move too, a white cell is no block: nothing is marked, nothing collapses.
  game->Cell(5, 9).SetColor(clWhite);
  const std::vector<std::string> before = game.Board();
  game->bteller->SetCaption("unchanged");
  game.Click(5, 9);
  EXPECT_EQ(game.Board(), before);
  EXPECT_EQ(game->bteller->Caption(), "unchanged");
}

TEST(ClicksDuringAMove, StartGameDealsAFreshBoard) {
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  game.SetBoard(rows);
  After(100, [&] { QTest::mouseClick(game->bStart, Qt::LeftButton); });
  DialogAnswerer answerer;
  game.Click(0, 9);
  EXPECT_EQ(game->bteller->Caption(), "140 blocks left");
  EXPECT_EQ(game->BlocksLeft, 140);
  EXPECT_EQ(game->vScore->Value(), 0);
  for (const std::string& row : game.Board())
    EXPECT_EQ(row.find_first_of(".W?"), std::string::npos);
}

TEST(Keyboard, SpaceOnAFocusedCellPlaysIt) {
  FastClock clock;
  GameWindow game;
  std::vector<std::string> rows = Checkerboard();
  rows[9][0] = rows[9][1] = 'g';
  game.SetBoard(rows);
  game->Cell(1, 9).setFocus();
  DialogAnswerer answerer;
  QTest::keyClick(&game->Cell(1, 9), Qt::Key_Space);
  EXPECT_EQ(game->bteller->Caption(), "138 blocks left");
  game->Cell(5, 5).setFocus();
  QTest::keyClick(&game->Cell(5, 5), Qt::Key_Return);  // a lone block: a move all the same
  EXPECT_EQ(game->bteller->Caption(), "138 blocks left");
  EXPECT_EQ(game->vScore->Value(), 60);
}

}  // namespace
