#include "tests/harness/ScreenBoard.h"

#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/BoardLetters.h"

namespace {

constexpr int BevelShade = 64;
constexpr Rgb24 Black = 0x000000;
constexpr Rgb24 White = 0xFFFFFF;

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

bool IsButton(const CellPixels& p, int topShade) {
  return p.TopBevel == Shaded(p.Face, topShade) && p.BottomBevel == Shaded(p.Face, -topShade);
}

int FaceOf(const CellPixels& p) {
  if (p.Face == White) return MarkedCell;
  const auto found = std::find(BlockColours.begin(), BlockColours.end(), Rgb(p.Face));
  return found == BlockColours.end() ? OtherCell : static_cast<int>(found - BlockColours.begin());
}

bool Inside(CellPosition p) {
  return p.Column >= 0 && p.Column < ColumnCount && p.Row >= 0 && p.Row < RowCount;
}

std::vector<CellPosition> GroupOf(const Cells& cells, CellPosition start) {
  const int colour = cells[start.Column][start.Row];
  std::vector<CellPosition> group{start}, todo{start};
  std::array<std::array<bool, RowCount>, ColumnCount> seen{};
  seen[start.Column][start.Row] = true;
  while (!todo.empty()) {
    const CellPosition p = todo.back();
    todo.pop_back();
    for (CellPosition n : {CellPosition{p.Column, p.Row - 1}, CellPosition{p.Column + 1, p.Row},
                           CellPosition{p.Column, p.Row + 1}, CellPosition{p.Column - 1, p.Row}}) {
      if (!Inside(n) || seen[n.Column][n.Row] || cells[n.Column][n.Row] != colour) continue;
      seen[n.Column][n.Row] = true;
      group.push_back(n);
      todo.push_back(n);
    }
  }
  return group;
}

bool ColumnEmpty(const Cells& cells, int column) {
  return std::all_of(cells[column].begin(), cells[column].end(),
                     [](int cell) { return cell == EmptyCell; });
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
      if (cell == OtherCell && PixelsOf(panel, c, r).Face == PixelsOf(picture, c, r).Face)
        cell = EmptyCell;
      cells[c][r] = cell;
    }
  }
  return cells;
}

std::string ToText(const Cells& cells) {
  std::string text;
  for (int r = 0; r < RowCount; ++r) {
    for (int c = 0; c < ColumnCount; ++c) {
      const int cell = cells[c][r];
      text += cell >= 0            ? ColourLetters[cell]
              : cell == EmptyCell  ? EmptyLetter
              : cell == MarkedCell ? '*'
                                   : '?';
    }
    text += '\n';
  }
  return text;
}

bool NoButtons(const Grab& panel) {
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < RowCount; ++r)
      if (ButtonAt(panel, c, r) != OtherCell) return false;
  return true;
}

int BlockCount(const Cells& cells) {
  int count = 0;
  for (const auto& column : cells)
    count += static_cast<int>(
        std::count_if(column.begin(), column.end(), [](int cell) { return cell >= 0; }));
  return count;
}

std::optional<CellPosition> FindMove(const Cells& cells) {
  for (int c = 0; c < ColumnCount; ++c) {
    for (int r = 0; r < RowCount; ++r) {
      const int cell = cells[c][r];
      if (cell < 0) continue;
      if ((c + 1 < ColumnCount && cells[c + 1][r] == cell) ||
          (r + 1 < RowCount && cells[c][r + 1] == cell))
        return CellPosition{c, r};
    }
  }
  return std::nullopt;
}

Cells Marked(const Cells& cells, CellPosition at) {
  Cells marked = cells;
  for (CellPosition p : GroupOf(cells, at)) marked[p.Column][p.Row] = MarkedCell;
  return marked;
}

Cells AfterMove(const Cells& cells, CellPosition at) {
  Cells after = Marked(cells, at);
  // The blocks of each column keep their order and settle at its bottom.
  for (auto& column : after) {
    std::vector<int> blocks;
    for (int cell : column)
      if (cell >= 0) blocks.push_back(cell);
    column.fill(EmptyCell);
    std::copy(blocks.begin(), blocks.end(), column.end() - static_cast<long>(blocks.size()));
  }
  constexpr int ShiftPasses = 12;
  for (int pass = 0; pass < ShiftPasses; ++pass) {
    int firstEmpty = 0;
    while (firstEmpty < ColumnCount - 1 && !ColumnEmpty(after, firstEmpty)) ++firstEmpty;
    // Column 13 is never judged empty itself: with no empty column left of it nothing moves.
    if (firstEmpty == ColumnCount - 1) break;
    for (int c = firstEmpty; c < ColumnCount - 1; ++c) after[c] = after[c + 1];
    after[ColumnCount - 1].fill(EmptyCell);
  }
  return after;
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
  return dot != face && (dot == Black || dot == White);
}

bool SamePlace(const std::optional<CellPosition>& a, CellPosition b) {
  return a && a->Column == b.Column && a->Row == b.Row;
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

CellPosition Along(const Cells& cells, CellPosition from, int dc, int dr) {
  for (int c = from.Column + dc, r = from.Row + dr;
       c >= 0 && c < ColumnCount && r >= 0 && r < RowCount; c += dc, r += dr)
    if (cells[c][r] >= 0) return {c, r};
  return from;
}

std::string Where(const std::optional<CellPosition>& p) {
  if (!p) return "nowhere on the board";
  return "(" + std::to_string(p->Column) + ", " + std::to_string(p->Row) + ")";
}

std::vector<ArrowStep> ArrowsTo(const Cells& cells, CellPosition from, CellPosition target) {
  std::vector<ArrowStep> steps;
  CellPosition at = from;
  while (at.Column == target.Column && at.Row < target.Row) {
    const CellPosition next = Along(cells, at, 0, 1);
    if (next.Row == at.Row) return steps;
    steps.push_back({ArrowKey::Down, next});
    at = next;
  }
  if (at.Column != target.Column)
    for (CellPosition next; (next = Along(cells, at, 0, 1)).Row != at.Row; at = next)
      steps.push_back({ArrowKey::Down, next});
  while (at.Column != target.Column) {
    const int step = target.Column > at.Column ? 1 : -1;
    const CellPosition next = Along(cells, at, step, 0);
    if (next.Column == at.Column) return steps;
    steps.push_back({step > 0 ? ArrowKey::Right : ArrowKey::Left, next});
    at = next;
  }
  while (at.Row > target.Row) {
    const CellPosition next = Along(cells, at, 0, -1);
    if (next.Row == at.Row) return steps;
    steps.push_back({ArrowKey::Up, next});
    at = next;
  }
  return steps;
}
