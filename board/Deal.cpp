// Board preparation at activation and the deal of START GAME.

#include "platform/base/Random.h"
#include "platform/controls/Accessibility.h"
#include "platform/controls/TColorButton.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPopupMenu.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TVrNum.h"
#include "ui/Plinkar1.h"

void TForm1::PrepareBoard() {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      CellIndex[c][r] = FindComponent(CellName(c, r))->ComponentIndex();
  Randomize();
  BlocksLeft = CellCount;

  TWinControl* board = static_cast<TColorButton*>(FindComponent("b90"))->Parent();
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      TColorButton& cell = Cell(c, r);
      cell.SetParent(board);
      cell.SetVisible(false);
      cell.SetColor(BlockColours[Random(BlockColours.size())]);
      cell.SetTop(CellTop(r));
      cell.OnClick = [this](TComponent* sender) { b00Click(sender); };
    }
  }
  // The cells take the shapes as the command line left the menu's item.
  xShapesClick(xShapes);
}

void TForm1::bStartClick(TComponent*) {
  TFocusNews news;  // START GAME keeps the focus and says "140 blocks left"
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      TColorButton& cell = Cell(c, r);
      cell.SetColor(BlockColours[Random(ColourCount())]);
      cell.SetVisible(true);
    }
  }
  bteller->SetCaption(BlocksLeftCaption(CellCount));
  vScore->SetValue(0);
  BlocksLeft = CellCount;
  news.Set([this] { return bteller->Caption(); });
}

int TForm1::ColourCount() const {
  return SpinEdit1->Value();
}
