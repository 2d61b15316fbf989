#pragma once

// The board as a player sees it on the screen, read from the pixels of the board panel, and
// what a move must make of it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "tests/harness/Grab.h"
#include "tests/support/WindowDesign.h"

// Enough different colours at the cell centres to tell the photograph from a plain panel.
constexpr std::size_t PictureColoursAtLeast = 20;
// How many different colours the cell centres of a grab of the board panel show.
std::size_t DistinctCentres(const Grab& panel);

// What a cell shows: a block of colour index 0 … 8, or one of these.
constexpr int EmptyCell = -1;   // the background picture shows through
constexpr int MarkedCell = -2;  // a white button: a group about to be removed
constexpr int OtherCell = -3;   // neither a button of those colours nor the picture

// The board's cells, indexed [column][row].
using Cells = std::array<std::array<int, RowCount>, ColumnCount>;

struct CellPosition {
  int Column = 0;
  int Row = 0;
};

// What a cell of a grab of the board panel shows, judged by a pixel of its face that no symbol
// of the shapes on the blocks covers, half-way across next to the top bevel, and by the bevel
// above and below it: a raised button whose face is a block colour is a block, a raised white
// button is marked. Everything else reads as OtherCell.
int ButtonAt(const Grab& panel, int column, int row);
// The same for a button held down, whose light and dark edges have swapped.
int PressedButtonAt(const Grab& panel, int column, int row);
// Whether no cell of the grab shows a button: the board before the first deal.
bool NoButtons(const Grab& panel);
// The whole board. A cell that shows no button and whose pixel there equals that of
// `picture`, a grab of the panel while every cell was hidden, reads as empty.
Cells ReadCells(const Grab& panel, const Grab& picture);

// The board in the letters of tests/support/BoardLetters.h, with '*' for a marked cell and '?'
// for anything else.
std::string ToText(const Cells& cells);

int BlockCount(const Cells& cells);
// The points a removed block is worth with this many colours: 10 with three, 70 with nine.
constexpr int PointsPerBlock(int colourCount) {
  return 10 * (colourCount - 2);
}
// A block with a neighbour of its colour to its left, right, top or bottom, if any.
std::optional<CellPosition> FindMove(const Cells& cells);
// The board during the pause of a move on `at`: its group marked.
Cells Marked(const Cells& cells, CellPosition at);
// The board after a move on `at`: its group gone, the blocks above fallen, and the column
// shift's twelve passes run, each moving every column right of the first empty one a place
// to the left.
Cells AfterMove(const Cells& cells, CellPosition at);

// Whether a focused button shows its dotted rectangle one pixel inside its bevel, in black or
// white on its face; its first dot is at the rectangle's top left corner, the plain face
// beside it.
bool ShowsFocus(const Grab& grab, int left, int top, int bevel);
// A place for a failure message: "(3, 7)", or "nowhere on the board".
std::string Where(const std::optional<CellPosition>& p);

// Whether the focus, `a`, is on the block at `b`.
bool SamePlace(const std::optional<CellPosition>& a, CellPosition b);
// The block whose button shows the focus, if any.
std::optional<CellPosition> FocusedCell(const Grab& panel);
// Whether START GAME shows the focus, in a grab of the side panel.
bool StartGameShowsFocus(const Grab& side);

// The first block from `from` in steps of (dc, dr), as the arrow keys find it; `from` itself
// when the edge comes first.
CellPosition Along(const Cells& cells, CellPosition from, int dc, int dr);

enum class ArrowKey { Left, Right, Up, Down };
// An arrow key pressed and the block it must take the focus to.
struct ArrowStep {
  ArrowKey Key;
  CellPosition To;
};
// The arrow keys from `from` to `target`: within a column straight up or down, none when they
// are one place; else down to the bottom row, along it, then up. Blocks stand on the bottom
// row from column 0 on, and every column's blocks stand on each other.
// The steps stop short of `target` where no block leads on.
std::vector<ArrowStep> ArrowsTo(const Cells& cells, CellPosition from, CellPosition target);
