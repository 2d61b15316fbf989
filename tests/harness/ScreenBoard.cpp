/*
 * Tells what the board panel shows from a few exact pixel colours per cell. PixelsOf samples the
 * face and both bevels, IsButton checks that the bevels are shades of the face, and FaceOf turns
 * the face into a cell value. ReadCells, NoButtons and FocusedCell build on ButtonAt, and nothing
 * is kept between calls.
 */
#include "tests/harness/ScreenBoard.h"

#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/BoardLetters.h"

namespace {

constexpr int BevelShade = 64;
constexpr Rgb24 Black = 0x000000;
constexpr Rgb24 White = 0xFFFFFF;

// Adds `delta` to each channel by itself, held to 0 to 255 so that none spills into the next:
// 0xF02010 gives 0xFF6050 for +64 and 0xB00000 for -64.
Rgb24 Shaded(Rgb24 pixel, int delta) {
  Rgb24 shaded = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int channel = std::clamp(static_cast<int>((pixel >> shift) & 0xFF) + delta, 0, 255);
    shaded |= static_cast<Rgb24>(channel) << shift;
  }
  return shaded;
}

struct CellPixels {
  Rgb24 Face;         // in its first row, which no symbol and no focus dot covers
  Rgb24 TopBevel;     // the light edge of a raised button
  Rgb24 BottomBevel;  // its dark edge
};

// Half-way across the cell the bevels are plain rows, away from their mitred corners and
// from the focus rectangle inside them.
CellPixels PixelsOf(const Grab& panel, int column, int row) {
  const int x = CellLeft(column) + CellSize / 2;
  const int top = CellTop(row);
  return {panel.At(x, top + CellBevel), panel.At(x, top + 2), panel.At(x, top + CellSize - 3)};
}

// A negative `topShade` asks for the dark edge on top, a pressed button. A flat area never passes:
// even on white, where the light edge stays white, the other must be 0xBFBFBF.
bool IsButton(const CellPixels& p, int topShade) {
  return p.TopBevel == Shaded(p.Face, topShade) && p.BottomBevel == Shaded(p.Face, -topShade);
}

int FaceOf(const CellPixels& p) {
  if (p.Face == White) return MarkedCell;
  const auto found = std::find(BlockColours.begin(), BlockColours.end(), Rgb(p.Face));
  return found == BlockColours.end() ? OtherCell : static_cast<int>(found - BlockColours.begin());
}

}  // namespace

int ButtonAt(const Grab& panel, int column, int row) {
  const CellPixels p = PixelsOf(panel, column, row);
  return IsButton(p, BevelShade) ? FaceOf(p) : OtherCell;
}

int PressedButtonAt(const Grab& panel, int column, int row) {
  const CellPixels p = PixelsOf(panel, column, row);
  return IsButton(p, -BevelShade) ? FaceOf(p) : OtherCell;
}

Cells ReadCells(const Grab& panel, const Grab& picture) {
  Cells cells;
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      int cell = ButtonAt(panel, c, r);
      // Only a cell without a known button is compared with the picture; if its pixel differs
      // there too, it stays OtherCell rather than passing for empty.
      if (cell == OtherCell && PixelsOf(panel, c, r).Face == PixelsOf(picture, c, r).Face)
        cell = EmptyCell;
      cells[c][r] = cell;
    }
  }
  return cells;
}

bool NoButtons(const Grab& panel) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (ButtonAt(panel, c, r) != OtherCell) return false;
  return true;
}

std::size_t DistinctCentres(const Grab& panel) {
  std::set<Rgb24> colours;
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      colours.insert(panel.At(CellLeft(c) + CellSize / 2, CellTop(r) + CellSize / 2));
  return colours.size();
}

bool ShowsFocus(const Grab& grab, int left, int top, int bevel) {
  const Rgb24 dot = grab.At(left + bevel + 1, top + bevel + 1);
  const Rgb24 face = grab.At(left + bevel + 2, top + bevel + 1);
  // The colours must differ, or a plain white or black face would itself count as a dot.
  return dot != face && (dot == Black || dot == White);
}

std::optional<CellPosition> FocusedCell(const Grab& panel) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (ButtonAt(panel, c, r) >= 0 && ShowsFocus(panel, CellLeft(c), CellTop(r), CellBevel))
        return CellPosition{c, r};
  return std::nullopt;
}

bool StartGameShowsFocus(const Grab& side) {
  constexpr int StartButtonBevel = 4;
  return ShowsFocus(side, StartButton.Left, StartButton.Top, StartButtonBevel);
}
