// Shapes on the blocks: a symbol of its colour on every block, for a player who tells the
// block colours apart badly. The choice lasts for the run only.

#include "platform/controls/TColorButton.h"
#include "platform/controls/TPopupMenu.h"
#include "ui/Plinkar1.h"

void TForm1::xShapesClick(TComponent*) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r) Cell(c, r).SetShowSymbol(xShapes->Checked());
}
