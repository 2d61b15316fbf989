// A move: the click on a cell, the marking of its group and the pause before the collapse.

#include "assets/SoundCues.h"
#include "platform/base/Clock.h"
#include "platform/controls/Accessibility.h"
#include "platform/controls/AccessibilityBatch.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/Application.h"
#include "platform/sound/Sound.h"
#include "ui/Plinkar1.h"

namespace {

constexpr std::uint32_t PauseMilliseconds = 300;

// Direction codes in the order the group search tries them.
constexpr int dirUp = 0, dirRight = 1, dirDown = 2, dirLeft = 3;

constexpr int ColumnStep(int direction) {
  return direction == dirRight ? 1 : direction == dirLeft ? -1 : 0;
}
constexpr int RowStep(int direction) {
  return direction == dirDown ? 1 : direction == dirUp ? -1 : 0;
}

// While a move runs, the game is busy; a cell click arriving then is ignored.
class MoveGuard {
 public:
  explicit MoveGuard(bool& running) : FRunning(running) { FRunning = true; }
  ~MoveGuard() { FRunning = false; }
  MoveGuard(const MoveGuard&) = delete;
  MoveGuard& operator=(const MoveGuard&) = delete;

 private:
  bool& FRunning;
};

}  // namespace

void TForm1::b00Click(TComponent* Sender) {
  if (FMoveRunning) return;
  const auto& cell = *static_cast<TColorButton*>(Sender);
  const TColor colour = cell.Color();
  const int column = ColumnAt(cell.Left());
  const int row = RowAt(cell.Top());
  if (colour == EmptyColour) return;

  MoveGuard guard(FMoveRunning);
  const int blocksBefore = BlocksLeft;
  {
    // A listening reader hears the board once the move is over, not each step of it.
    TAccessibilityBatch held;
    PlayCue(colour == clMaroon || colour == clNavy ? DarkMoveCue : MoveCue);
    NextBlock(column, row, colour);
    Pause();
    if (Application->Terminated()) return;  // the window closed during the pause
    // Told with the block under the focus once the move is over, before any end message.
    TFocusNews news;
    if (DestroyBlocks()) ColShift();
    news.Set([&] {
      return std::string(BlocksLeft == blocksBefore ? "lone block, nothing removed, " : "") +
             bteller->Caption() + ", score " + std::to_string(vScore->Value());
    });
    KeepFocusOnBoard();
  }
  EndOfMove();
}

bool TForm1::SameColor(int column, int row, TColor colour, int direction) {
  switch (direction) {
    case dirUp:
      if (row < 1) return false;
      break;
    case dirRight:
      if (column > ColumnCount - 2) return false;
      break;
    case dirDown:
      if (row > RowCount - 2) return false;
      break;
    case dirLeft:
      if (column < 1) return false;
      break;
    default:
      return false;
  }
  return Cell(column + ColumnStep(direction), row + RowStep(direction)).Color() == colour;
}

void TForm1::NextBlock(int column, int row, TColor colour) {
  for (int d = dirUp; d <= dirLeft; ++d) {
    if (!SameColor(column, row, colour, d)) continue;
    Cell(column, row).SetColor(EmptyColour);
    const int c = column + ColumnStep(d), r = row + RowStep(d);
    NextBlock(c, r, colour);
    Cell(c, r).SetColor(EmptyColour);
  }
}

// Keeps the marked group on screen while the window goes on handling events. Events are
// handled at least once. The clock is a 32-bit count: a deadline that wraps past its top ends
// the pause at once, and so does a reading that has wrapped since the start, which would
// otherwise wait for the count to come round again.
void TForm1::Pause() {
  const std::uint32_t start = timeGetTime();
  const std::uint32_t deadline = start + PauseMilliseconds;
  Application->ProcessMessages();
  for (std::uint32_t now = timeGetTime();
       now <= deadline && now >= start && !Application->Terminated(); now = timeGetTime())
    Application->WaitForMessages(deadline - now + 1);
}

void TForm1::PlayCue(const std::string& name) {
  if (xSound->Checked() && !AppDir.empty()) PlaySoundA(AppDir + name, SND_ASYNC);
}
