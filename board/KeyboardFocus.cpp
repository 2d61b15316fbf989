// Playing from the keyboard: the arrow keys move the focus over the blocks, START GAME hands
// it to the board, and a move never loses it.

#include <optional>

#include "platform/controls/TColorButton.h"
#include "ui/Plinkar1.h"

namespace {

struct Place {
  int column, row;
};

Place PlaceOf(const TColorButton& cell) {
  return {ColumnAt(cell.Left()), RowAt(cell.Top())};
}

// The block nearest to (column, row), the first of equals from the top left; none on an
// empty board.
std::optional<Place> NearestBlock(const TForm1& form, int column, int row) {
  std::optional<Place> nearest;
  int best = 0;
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      if (!form.Cell(c, r).Visible()) continue;
      const int distance = (c - column) * (c - column) + (r - row) * (r - row);
      if (!nearest || distance < best) {
        nearest = Place{c, r};
        best = distance;
      }
    }
  }
  return nearest;
}

// The first block met going from (column, row) in steps of (dc, dr), the cell itself not
// counted; none when the edge comes first.
std::optional<Place> BlockAlong(const TForm1& form, Place from, int dc, int dr) {
  for (int c = from.column + dc, r = from.row + dr;
       c >= 0 && c < ColumnCount && r >= 0 && r < RowCount; c += dc, r += dr)
    if (form.Cell(c, r).Visible()) return Place{c, r};
  return std::nullopt;
}

}  // namespace

// Every key of the set is used, even where the focus cannot move: at the edge it stays put.
bool TForm1::CellKeyDown(TComponent* Sender, TKey Key) {
  const Place here = PlaceOf(*static_cast<TColorButton*>(Sender));
  std::optional<Place> next;
  switch (Key) {
    case TKey::Left:
      next = BlockAlong(*this, here, -1, 0);
      break;
    case TKey::Right:
      next = BlockAlong(*this, here, 1, 0);
      break;
    case TKey::Up:
      next = BlockAlong(*this, here, 0, -1);
      break;
    case TKey::Down:
      next = BlockAlong(*this, here, 0, 1);
      break;
    case TKey::Home:
      next = BlockAlong(*this, {-1, here.row}, 1, 0);
      break;
    case TKey::End:
      next = BlockAlong(*this, {ColumnCount, here.row}, -1, 0);
      break;
  }
  if (next) Cell(next->column, next->row).SetFocus();
  return true;
}

// An arrow key on START GAME goes to the block nearest the board's top left corner.
bool TForm1::bStartKeyDown(TComponent*, TKey Key) {
  if (Key == TKey::Home || Key == TKey::End) return false;
  const std::optional<Place> first = NearestBlock(*this, 0, 0);
  if (!first) return false;
  Cell(first->column, first->row).SetFocus();
  return true;
}

// A cell keeps the focus while a move hides it (TColorButton). If the move left that place
// empty, the focus goes to the nearest block, or to START GAME once the board is cleared.
void TForm1::KeepFocusOnBoard() {
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      if (!Cell(c, r).Focused()) continue;
      if (Cell(c, r).Visible()) return;
      if (const std::optional<Place> nearest = NearestBlock(*this, c, r))
        Cell(nearest->column, nearest->row).SetFocus();
      else
        bStart->SetFocus();
      return;
    }
  }
}
