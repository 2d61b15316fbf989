// The collapse after a move: marked cells are removed, blocks fall, empty columns close up.

#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TVrNum.h"
#include "ui/Plinkar1.h"

namespace {

// The number of times the column shift runs: enough to close up to twelve empty columns that
// lie left of a column with blocks.
constexpr int ShiftPasses = 12;

}  // namespace

int TForm1::ScoreFactor(int colourCount) {
  return 10 * (colourCount - 2);
}

// Rows are handled from the top, so when a white cell is reached every white cell above it in
// its column has already become an empty cell at the top: the visible cells above it are the
// ones directly above, and moving their colours down one row fills the gap.
bool TForm1::DestroyBlocks() {
  int count = 0;
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      if (Cell(c, r).Color() != EmptyColour) {
        ++count;
        continue;
      }
      int j = 0;
      for (int above = 0; above < r; ++above)
        if (Cell(c, above).Visible()) ++j;
      for (int i = 1; i <= j; ++i) Cell(c, r - i + 1).SetColor(Cell(c, r - i).Color());
      Cell(c, r - j).SetColor(EmptyColour);
      Cell(c, r - j).SetVisible(false);
    }
  }
  bteller->SetCaption(BlocksLeftCaption(count));
  BlocksLeft = count;
  vScore->SetValue(ScoreFactor(ColourCount()) * (CellCount - count));
  return true;
}

bool TForm1::ColShift() {
  constexpr int FlaggedColumns = ColumnCount - 1;  // the last column gets no flag
  for (int pass = 0; pass < ShiftPasses; ++pass) {
    bool flag[FlaggedColumns];
    for (int c = 0; c < FlaggedColumns; ++c) {
      flag[c] = true;
      for (int r = 0; r < RowCount; ++r)
        if (Cell(c, r).Visible()) flag[c] = false;
      if (c > 0 && flag[c - 1]) flag[c] = true;
    }
    for (int c = 0; c < FlaggedColumns; ++c) {
      if (!flag[c]) continue;
      for (int r = 0; r < RowCount; ++r) {
        TColorButton& here = Cell(c, r);
        TColorButton& right = Cell(c + 1, r);
        here.SetVisible(right.Visible());
        here.SetColor(right.Color());
        right.SetVisible(false);
        right.SetColor(EmptyColour);
      }
    }
  }
  return true;
}
