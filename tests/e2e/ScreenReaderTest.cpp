// The real program with the Orca screen reader, played from the keyboard alone as a blind
// player plays it: what Orca says is read from its debug log, and every key is a real one.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "board/BoardGeometry.h"
#include "tests/harness/GameTest.h"
#include "tests/harness/ReaderDesktop.h"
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

class WithOrca : public GameTest {
 protected:
  WithOrca() : GameTest("runs the reader as a user of its own") {}

  void SetUp() override {
    GameTest::SetUp();
    if (IsSkipped()) return;
    GameRun& run = AddRun("game", std::make_unique<ReaderDesktop>());
    FDesktop = &run.DesktopAs<ReaderDesktop>();
    FDesktop->CopyProgram(PLINKAR_PROGRAM);
    ASSERT_NO_FATAL_FAILURE(PrepareFolder(FDesktop->ProgramFolder()));
    ASSERT_NO_FATAL_FAILURE(Start(run, FDesktop->StartProgram(Displays::XOnly), PlayBy::Keys));
    FProgram = &run.Program();
    FGame = &run.Game();
    FMainWindow = FGame->MainWindow().XWindow;
    ASSERT_EQ(X().WindowName(FMainWindow), Caption)
        << "the game window is gone: " << FProgram->Output();
  }

  // What a test puts beside the program before it starts.
  virtual void PrepareFolder(const std::filesystem::path&) {}

  XServer& X() { return FDesktop->X(); }
  ReaderDesktop& Desktop() { return *FDesktop; }

  // What Orca has said since `from`, for a failure message.
  std::string SaidSince(std::size_t from) const {
    std::ostringstream out;
    const std::vector<std::string> said = FDesktop->Speech();
    for (std::size_t i = from; i < said.size(); ++i) out << "  '" << said[i] << "'\n";
    return out.str();
  }

  // Presses the key and waits until Orca says `text`.
  void PressAndHear(unsigned long keysym, const std::string& text) {
    const std::size_t mark = FDesktop->Speech().size();
    X().PressKey(keysym);
    ASSERT_TRUE(FDesktop->WaitForSpeech(text, mark))
        << "Orca did not say \"" << text << "\"; it said:\n"
        << SaidSince(mark);
  }

  // Tab until Orca names the control `name` begins with. After each Tab the test waits for
  // Orca to present the control the focus went to, as a player listens before the next key.
  void TabTo(const std::string& name) {
    const std::size_t start = FDesktop->Speech().size();
    for (int tabs = 0; tabs < TabStops; ++tabs) {
      const std::size_t mark = FDesktop->Speech().size();
      X().PressKey(XK_Tab);
      const std::optional<std::size_t> control = FDesktop->WaitForSpeech(NamesAControl, mark);
      ASSERT_TRUE(control) << "Tab took the focus to no control Orca named; it said:\n"
                           << SaidSince(mark);
      if (FDesktop->Speech()[*control].starts_with(name)) return;
    }
    FAIL() << "Tab never reached " << name << "; Orca said:\n" << SaidSince(start);
  }

  // What a blind player hears between the keys of a move: the block the arrow keys came to,
  // named before it is played, and after a move the block the focus is on and the move's news.
  // Each waits for what Orca says after the last thing heard.
  BetweenKeys Listening() {
    return {[this](const Cells& board, CellPosition at, bool walked) -> std::string {
              if (walked && !FDesktop->WaitForSpeech(BlockName(board, at), FHeard))
                return "Orca did not name the block at " + Where(at) + "; it said:\n" +
                       SaidSince(FHeard);
              FHeard = FDesktop->Speech().size();
              return {};
            },
            [this](const Cells& board, CellPosition focus) -> std::string {
              const std::string news = BlocksLeftCaption(BlockCount(board)) + ", score " +
                                       std::to_string(PointsPerBlock(ColoursOfTheGame) *
                                                      (CellCount - BlockCount(board)));
              for (const std::string& text : {BlockName(board, focus), news})
                if (!FDesktop->WaitForSpeech(text, FHeard))
                  return "after a move Orca did not say \"" + text + "\"; it said:\n" +
                         SaidSince(FHeard);
              FHeard = FDesktop->Speech().size();
              return {};
            }};
  }

  ReaderDesktop* FDesktop = nullptr;
  ChildProcess* FProgram = nullptr;
  ScreenGame* FGame = nullptr;
  Window FMainWindow = None;
  std::size_t FHeard = 0;  // how much of what Orca said the moves have heard
};

TEST_F(WithOrca, SpeaksAWholeKeyboardGame) {
  ASSERT_TRUE(Desktop().WaitForSpeech(std::string(Caption) + " frame", 0))
      << "Orca did not present the window; it said:\n"
      << SaidSince(0);
  ASSERT_TRUE(FGame->WaitForPicture()) << "the board's picture does not show";

  // Read the title: Orca's key held until Orca has seen it, then Enter on the keypad.
  {
    const std::size_t mark = Desktop().Speech().size();
    const std::size_t logMark = Desktop().LogLines();
    X().HoldKey(XK_Insert, true);
    const bool seen = Desktop().WaitForLog("KEY_PRESSED_EVENT: 'Insert'", logMark).has_value();
    X().PressKey(XK_KP_Enter);
    X().HoldKey(XK_Insert, false);
    ASSERT_TRUE(seen) << "Orca never saw its key";
    ASSERT_TRUE(
        Desktop().WaitForSpeech([](const std::string& said) { return said == Caption; }, mark))
        << "no title read; Orca said:\n"
        << SaidSince(mark);
    // Qt hands each key to Orca and waits 100 ms at most for its verdict. When one comes late,
    // as on a busy machine while Orca still presents the new window, Qt matches the late
    // verdicts to the keys after it, so Orca's "taken" for the release of its key would take
    // the next Tab from the game. The next key waits until Orca has dealt with the release.
    ASSERT_TRUE(Desktop().WaitForLog("^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: 'Insert'", logMark))
        << "Orca never dealt with the release of its key";
  }

  ASSERT_NO_FATAL_FAILURE(TabTo("Number of colours " + std::to_string(DesignColourCount)));
  for (int colours = DesignColourCount - 1; colours >= ColoursOfTheGame; --colours)
    ASSERT_NO_FATAL_FAILURE(PressAndHear(XK_Down, std::to_string(colours)));
  ASSERT_NO_FATAL_FAILURE(TabTo("START GAME"));
  ASSERT_NO_FATAL_FAILURE(PressAndHear(XK_space, BlocksLeftCaption(CellCount)));
  ASSERT_EQ(FGame->WaitForFullBoard(), "") << "Space on START GAME dealt no full board";
  const Cells& board = FGame->Board();
  {
    const std::size_t mark = Desktop().Speech().size();
    ASSERT_EQ(FGame->Arrow({ArrowKey::Left, {0, 0}}), "");
    ASSERT_TRUE(Desktop().WaitForSpeech(BlockName(board, {0, 0}), mark))
        << "Orca did not name the first block; it said:\n"
        << SaidSince(mark);
  }

  // The board's menu, opened from a block: Orca reads its one item with the item's state, which
  // it says only while the item is checked. Chosen once, the item puts the shapes on the
  // blocks, and the game goes on with them, its blocks read as before.
  for (const bool checked : {false, true}) {
    const std::size_t mark = Desktop().Speech().size();
    X().PressKey(XK_F10, XK_Shift_L);
    // The menu has no title; it is the program's window beside the main one.
    ASSERT_TRUE(WaitUntil(StepTimeout, [&] {
      return X().FindTopLevel("", FMainWindow).has_value();
    })) << "no menu opened";
    X().PressKey(XK_Down);
    const std::optional<std::size_t> item = Desktop().WaitForSpeech("Shapes on the blocks", mark);
    ASSERT_TRUE(item) << "Orca did not read the menu's item; it said:\n" << SaidSince(mark);
    EXPECT_EQ(Desktop().Speech()[*item].find("checked") != std::string::npos, checked)
        << "the item's state, " << (checked ? "checked" : "not checked")
        << ", read as: " << Desktop().Speech()[*item];
    X().PressKey(checked ? XK_Escape : XK_Return);
    ASSERT_TRUE(Desktop().WaitForSpeech(BlockName(board, {0, 0}), *item))
        << "the focus did not come back to the block; Orca said:\n"
        << SaidSince(mark);
  }

  FHeard = Desktop().Speech().size();
  ASSERT_EQ(FGame->PlayToTheEnd(Listening()), "");

  const std::string end =
      BlockCount(board) == 0 ? "CONGRATULATIONS" : "Game Over! No more moves left";
  ASSERT_TRUE(Desktop().WaitForSpeech(end, 0)) << "the end message was not spoken; Orca said:\n"
                                               << SaidSince(0);
  ASSERT_EQ(FGame->CloseMessage(), "") << "the end message, after the last move:\n"
                                       << ToText(board);
  // What Orca 43 logs when a toolkit sends it an event it cannot read.
  EXPECT_FALSE(Desktop().WaitForLog("bad content", 0, 0ms)) << "Orca could not read an event";
  X().SendDeleteWindow(FMainWindow);
  EXPECT_EQ(FProgram->WaitForExit(ExitTimeout), 0) << FProgram->Output();
}

// A FIFO where the table should be: the game cannot read it at start-up, and the error display
// names the file where it is beside the program, not by the descriptor of the folder the game
// reaches it through.
class WithOrcaAndAFifoForATable : public WithOrca {
 protected:
  void PrepareFolder(const std::filesystem::path& folder) override {
    ASSERT_EQ(::mkfifo((folder / "plinkar.hs").c_str(), 0644), 0);
  }
};

TEST_F(WithOrcaAndAFifoForATable, ReadsTheErrorNamingTheTableWhereItIs) {
  const std::string table = (std::filesystem::canonical(Desktop().ProgramFolder()) / "plinkar.hs");
  ASSERT_TRUE(Desktop().WaitForSpeech("Cannot open file " + table + ".", 0))
      << "Orca did not read the error naming " << table << "; it said:\n"
      << SaidSince(0);
  EXPECT_FALSE(Desktop().WaitForSpeech("/proc/self/fd", 0, 0ms)) << SaidSince(0);
  ASSERT_EQ(FGame->CloseMessage(), "") << "the error display";
  X().SendDeleteWindow(FMainWindow);
  EXPECT_EQ(FProgram->WaitForExit(ExitTimeout), 0) << FProgram->Output();
}

}  // namespace
