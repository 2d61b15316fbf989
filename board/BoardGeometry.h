#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/Colors.h"
#include "platform/controls/Symbol.h"

// The board's fixed geometry: 14 columns by 10 rows of 32-pixel cells whose top-left corner
// is at (10, 12) on the board panel. A cell's column and row follow from its position.
constexpr int ColumnCount = 14;
constexpr int RowCount = 10;
constexpr int CellCount = ColumnCount * RowCount;
constexpr int CellSize = 32;
constexpr int CellBevel = 8;
constexpr int BoardLeft = 10;
constexpr int BoardTop = 12;

constexpr int CellLeft(int column) {
  return BoardLeft + CellSize * column;
}
constexpr int CellTop(int row) {
  return BoardTop + CellSize * row;
}
// The column and row of the cell at that position.
constexpr int ColumnAt(int left) {
  return (left - BoardLeft) / CellSize;
}
constexpr int RowAt(int top) {
  return (top - BoardTop) / CellSize;
}

// The empty marker: empty cells and cells marked for removal are white.
constexpr TColor EmptyColour = clWhite;

// The block colours in the order a game with N colours takes its first N.
constexpr std::array<TColor, 9> BlockColours = {
    clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clRed, clYellow, clFuchsia,
};

// Their names, as a screen reader says them.
constexpr std::array<std::string_view, 9> BlockColourNames = {
    "maroon", "green", "olive", "navy", "purple", "teal", "red", "yellow", "fuchsia",
};

// The symbol each block colour carries while the shapes are on. Colours that look alike to
// a colour-blind player (green, olive and red; navy and purple) get outlines far apart.
constexpr std::array<TSymbol, 9> BlockSymbols = {
    TSymbol::Square, TSymbol::Circle,   TSymbol::Cross, TSymbol::Diamond, TSymbol::Ring,
    TSymbol::Bar,    TSymbol::Triangle, TSymbol::Star,  TSymbol::TwoDots,
};

// The symbol of a cell of this colour: none for the empty marker.
constexpr TSymbol CellSymbol(TColor colour) {
  for (std::size_t i = 0; i < BlockColours.size(); ++i)
    if (BlockColours[i] == colour) return BlockSymbols[i];
  return TSymbol::Blank;
}

// What a cell of this colour holds: a block colour's name, or "empty" for the empty marker.
inline std::string CellContents(TColor colour) {
  if (colour == EmptyColour) return "empty";
  for (std::size_t i = 0; i < BlockColours.size(); ++i)
    if (BlockColours[i] == colour) return std::string(BlockColourNames[i]);
  return {};
}

constexpr int MinColourCount = 3;
constexpr int MaxColourCount = 9;

// The counter's caption, with no special form for one or zero blocks.
inline std::string BlocksLeftCaption(int count) {
  return std::to_string(count) + " blocks left";
}

// Name of the cell button of (column, row): "b" + column + row, as in b00, b37, b139.
inline std::string CellName(int column, int row) {
  return "b" + std::to_string(column) + std::to_string(row);
}
