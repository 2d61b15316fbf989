// The end of every move: a cleared board is won, a board without equal neighbours is lost.

#include <cstdio>
#include <exception>

#include "assets/SoundCues.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TVrNum.h"
#include "platform/shell/Application.h"
#include "platform/shell/MessageWindow.h"
#include "ui/Plinkar1.h"

namespace {

// An empty cell reads as black, which is no block colour, so two empty cells never match.
TColor BlockAt(const TColorButton& cell) {
  return cell.Color() == EmptyColour ? clBlack : cell.Color();
}

}  // namespace

bool TForm1::CheckGameOver() {
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColumnCount - 1; ++c)
      if (BlockAt(Cell(c, r)) == Cell(c + 1, r).Color()) return true;
  for (int r = 0; r < RowCount - 1; ++r)
    for (int c = 0; c < ColumnCount; ++c)
      if (BlockAt(Cell(c, r)) == Cell(c, r + 1).Color()) return true;
  return false;
}

void TForm1::EndOfMove() {
  if (BlocksLeft == 0) {
    PlayCue(WonCue);
    AnnounceEnd("CONGRATULATIONS");
  } else if (!CheckGameOver()) {
    PlayCue(LostCue);
    AnnounceEnd("Game Over! No more moves left");
  }
}

void TForm1::AnnounceEnd(const std::string& message) {
  FOwedScore = vScore->Value();
  FOwedPlayer = Edit1->Text();
  FScoreOwed = true;
  ShowMessage(message);
  if (FScoreOwed.exchange(false)) SaveScore();
}

// No error display is left to show a failure at the session's end; the line on standard error
// is all the player can be told.
bool TForm1::EnterOwedScore() noexcept {
  if (!FScoreOwed.exchange(false)) return false;
  try {
    EnterInTable(FOwedScore, FOwedPlayer);
    return true;
  } catch (const std::exception& error) {
    const std::string line =
        Application->Title() + ": the score could not be entered: " + error.what() + "\n";
    std::fputs(line.c_str(), stderr);
    return false;
  }
}
