#pragma once

// The board as a player sees it on the screen, read from the pixels of the board panel into the
// plain board of tests/support/BoardModel.h.

#include <optional>

#include "board/BoardGeometry.h"
#include "tests/harness/Grab.h"
#include "tests/support/BoardModel.h"
#include "tests/support/WindowDesign.h"

// Enough different colours at the cell centres to tell the photograph from a plain panel.
constexpr std::size_t PictureColoursAtLeast = 20;
// How many different colours the cell centres of a grab of the board panel show.
std::size_t DistinctCentres(const Grab& panel);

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

// Whether a focused button shows its dotted rectangle one pixel inside its bevel, in black or
// white on its face; its first dot is at the rectangle's top left corner, the plain face
// beside it.
bool ShowsFocus(const Grab& grab, int left, int top, int bevel);
// The block whose button shows the focus, if any.
std::optional<CellPosition> FocusedCell(const Grab& panel);
// Whether START GAME shows the focus, in a grab of the side panel.
bool StartGameShowsFocus(const Grab& side);
