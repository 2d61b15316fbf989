// The end of every move: a cleared board is won, a board without equal neighbours is lost.

#include "platform/controls/TColorButton.h"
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
    PlayCue("yeehaaa.wav");
    ShowMessage("CONGRATULATIONS");
    SaveScore();
  } else if (!CheckGameOver()) {
    PlayCue("gameover.wav");
    ShowMessage("Game Over! No more moves left");
    SaveScore();
  }
}
