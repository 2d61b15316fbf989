// The real program with the Orca screen reader, played from the keyboard alone as a blind
// player plays it: what Orca says is read from its debug log, and every key is a real one.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "board/BoardGeometry.h"
#include "tests/harness/ReaderSession.h"
#include "tests/harness/ScreenBoard.h"
#include "tests/harness/ScreenGame.h"
#include "tests/harness/ScreenWaits.h"

namespace {

using namespace std::chrono_literals;
using namespace screen_waits;

constexpr int ColoursOfTheGame = 3;  // the fewest, for a short game
constexpr int TabStops = 5;  // the side panel's controls; the board is reached by an arrow key
constexpr const char* Caption = " Plinkar";

// What Orca says when it presents a control of the side panel: its name, then its role.
bool NamesAControl(const std::string& said) {
  for (const char* role : {" text.", " push button.", " spin button.", " check box "})
    if (said.find(role) != std::string::npos) return true;
  return false;
}

// How the game names a block to a screen reader.
std::string BlockName(const Cells& cells, CellPosition at) {
  return std::string(BlockColourNames.at(cells[at.Column][at.Row])) + ", column " +
         std::to_string(at.Column) + ", row " + std::to_string(at.Row);
}

class WithOrca : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "runs the reader as a user of its own, so needs root";
    FSession = std::make_unique<ReaderSession>();
    FSession->CopyProgram(PLINKAR_PROGRAM);
    FProgram = FSession->StartProgram();
    const std::optional<Window> window = WaitForGameWindow(FSession->X(), *FProgram, StartTimeout);
    ASSERT_TRUE(window) << "no game window: " << FProgram->Output();
    FGame.emplace(FSession->X(), *window);
  }

  void TearDown() override {
    if (FSession && HasFailure()) {
      FSession->KeepFolder();
      std::cerr << "what Orca said, its log and the program's output are in "
                << FSession->WorkFolder() << "\n";
    }
  }

  XSession& X() { return FSession->X(); }
  ReaderSession& Session() { return *FSession; }

  // What Orca has said since `from`, for a failure message.
  std::string SaidSince(std::size_t from) const {
    std::ostringstream out;
    const std::vector<std::string> said = FSession->Speech();
    for (std::size_t i = from; i < said.size(); ++i) out << "  '" << said[i] << "'\n";
    return out.str();
  }

  // Presses the key and waits until Orca says `text`.
  void PressAndHear(unsigned long keysym, const std::string& text) {
    const std::size_t mark = FSession->Speech().size();
    X().PressKey(keysym);
    ASSERT_TRUE(FSession->WaitForSpeech(text, mark))
        << "Orca did not say \"" << text << "\"; it said:\n"
        << SaidSince(mark);
  }

  // Tab until Orca names the control `name` begins with. After each Tab the test waits for
  // Orca to present the control the focus went to, as a player listens before the next key.
  void TabTo(const std::string& name) {
    const std::size_t start = FSession->Speech().size();
    for (int tabs = 0; tabs < TabStops; ++tabs) {
      const std::size_t mark = FSession->Speech().size();
      X().PressKey(XK_Tab);
      const std::optional<std::size_t> control = FSession->WaitForSpeech(NamesAControl, mark);
      ASSERT_TRUE(control) << "Tab took the focus to no control Orca named; it said:\n"
                           << SaidSince(mark);
      if (FSession->Speech()[*control].starts_with(name)) return;
    }
    FAIL() << "Tab never reached " << name << "; Orca said:\n" << SaidSince(start);
  }

  // Arrow keys to `target`, each step waited for on the screen, and then for Orca to name the
  // block: a player plays it once heard.
  void WalkTo(const Cells& cells, CellPosition target) {
    const std::size_t mark = FSession->Speech().size();
    const std::vector<ArrowStep> steps = ArrowsTo(cells, FFocus, target);
    for (const ArrowStep& step : steps) {
      const std::optional<CellPosition> seen = FGame->PressArrow(step, StepTimeout);
      ASSERT_TRUE(SamePlace(seen, step.To))
          << "the focus went to " << Where(seen) << " instead of " << Where(step.To);
      FFocus = step.To;
    }
    ASSERT_TRUE(SamePlace(FFocus, target)) << "no way along the board to " << Where(target);
    if (!steps.empty()) {
      ASSERT_TRUE(FSession->WaitForSpeech(BlockName(cells, target), mark))
          << "Orca did not name the block at " << Where(target) << "; it said:\n"
          << SaidSince(mark);
    }
  }

  std::unique_ptr<ReaderSession> FSession;
  std::unique_ptr<ChildProcess> FProgram;
  std::optional<ScreenGame> FGame;
  CellPosition FFocus;
};

TEST_F(WithOrca, SpeaksAWholeKeyboardGame) {
  ASSERT_TRUE(Session().WaitForSpeech(std::string(Caption) + " frame", 0))
      << "Orca did not present the window; it said:\n"
      << SaidSince(0);
  const std::optional<Grab> picture = FGame->WaitForPicture(StartTimeout);
  ASSERT_TRUE(picture);

  // Read the title: Orca's key held until Orca has seen it, then Enter on the keypad.
  {
    const std::size_t mark = Session().Speech().size();
    const std::size_t logMark = Session().LogLines();
    X().HoldKey(XK_Insert, true);
    const bool seen = Session().WaitForLog("KEY_PRESSED_EVENT: 'Insert'", logMark).has_value();
    X().PressKey(XK_KP_Enter);
    X().HoldKey(XK_Insert, false);
    ASSERT_TRUE(seen) << "Orca never saw its key";
    ASSERT_TRUE(
        Session().WaitForSpeech([](const std::string& said) { return said == Caption; }, mark))
        << "no title read; Orca said:\n"
        << SaidSince(mark);
  }

  ASSERT_NO_FATAL_FAILURE(TabTo("Number of colours " + std::to_string(DesignColourCount)));
  for (int colours = DesignColourCount - 1; colours >= ColoursOfTheGame; --colours)
    ASSERT_NO_FATAL_FAILURE(PressAndHear(XK_Down, std::to_string(colours)));
  ASSERT_NO_FATAL_FAILURE(TabTo("START GAME"));
  ASSERT_NO_FATAL_FAILURE(PressAndHear(XK_space, BlocksLeftCaption(CellCount)));
  Cells board = FGame->ReadBoard();
  ASSERT_EQ(BlockCount(board), CellCount) << ToText(board);
  ASSERT_NO_FATAL_FAILURE(PressAndHear(XK_Left, BlockName(board, {0, 0})));
  FFocus = {0, 0};

  // The board's menu, opened from a block: Orca reads its one item with the item's state, which
  // it says only while the item is checked. Chosen once, the item puts the shapes on the
  // blocks, and the game goes on with them, its blocks read as before.
  for (const bool checked : {false, true}) {
    const std::size_t mark = Session().Speech().size();
    X().PressKey(XK_F10, XK_Shift_L);
    // The menu has no title; it is the program's window beside the main one.
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
      return X().FindTopLevel("", FGame->MainWindow()).has_value();
    })) << "no menu opened";
    X().PressKey(XK_Down);
    const std::optional<std::size_t> item = Session().WaitForSpeech("Shapes on the blocks", mark);
    ASSERT_TRUE(item) << "Orca did not read the menu's item; it said:\n" << SaidSince(mark);
    EXPECT_EQ(Session().Speech()[*item].find("checked") != std::string::npos, checked)
        << "the item's state, " << (checked ? "checked" : "not checked")
        << ", read as: " << Session().Speech()[*item];
    X().PressKey(checked ? XK_Escape : XK_Return);
    ASSERT_TRUE(Session().WaitForSpeech(BlockName(board, {0, 0}), *item))
        << "the focus did not come back to the block; Orca said:\n"
        << SaidSince(mark);
  }

  std::optional<Window> message;
  for (int moves = 0; !message; ++moves) {
    ASSERT_LT(moves, MaxMoves) << "the game does not end";
    const std::optional<CellPosition> move = FindMove(board);
    ASSERT_TRUE(move) << "no move left but no end message:\n" << ToText(board);
    ASSERT_NO_FATAL_FAILURE(WalkTo(board, *move));
    const Cells expected = AfterMove(board, *move);
    const std::size_t mark = Session().Speech().size();
    X().PressKey(XK_space);
    std::optional<CellPosition> focus;
    ASSERT_TRUE(WaitUntil(StepTimeout,
                          [&] {
                            const Grab shot = FGame->GrabBoard();
                            focus = FocusedCell(shot);
                            message = FGame->FindMessage();
                            return message || (ReadCells(shot, *picture) == expected && focus);
                          }))
        << "move " << moves + 1 << " on " << Where(*move) << " did not show";
    board = expected;
    if (message || !FindMove(board)) break;
    FFocus = *focus;
    const std::string news = BlocksLeftCaption(BlockCount(board)) + ", score " +
                             std::to_string(PointsPerBlock(3) * (CellCount - BlockCount(board)));
    for (const std::string& text : {BlockName(board, *focus), news})
      ASSERT_TRUE(Session().WaitForSpeech(text, mark))
          << "after move " << moves + 1 << " Orca did not say \"" << text << "\"; it said:\n"
          << SaidSince(mark);
  }
  if (!message) {
    ASSERT_TRUE(
        WaitUntil(StepTimeout, [&] { return (message = FGame->FindMessage()).has_value(); }))
        << "no end message after the last move:\n"
        << ToText(board);
  }

  const std::string end =
      BlockCount(board) == 0 ? "CONGRATULATIONS" : "Game Over! No more moves left";
  ASSERT_TRUE(Session().WaitForSpeech(end, 0)) << "the end message was not spoken; Orca said:\n"
                                               << SaidSince(0);
  ASSERT_EQ(FGame->CloseMessage(*message, StepTimeout), "") << "the end message";
  // What Orca 43 logs when a toolkit sends it an event it cannot read.
  EXPECT_FALSE(Session().WaitForLog("bad content", 0, 0ms)) << "Orca could not read an event";
  X().SendDeleteWindow(FGame->MainWindow());
  EXPECT_EQ(FProgram->WaitForExit(ExitTimeout), 0) << FProgram->Output();
}

}  // namespace
