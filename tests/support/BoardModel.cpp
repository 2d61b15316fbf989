/*
 * A model of the board's rules, worked out on plain Cells, which are indexed by column first and
 * then by row. A cell of zero or more is a block's colour; the negative values stand for empty and
 * marked cells. A move goes through GroupOf, Marked and AfterMove, each returning a new value and
 * leaving its input as it was. ArrowsTo plans keyboard walks from single jumps made by Along.
 */
#include "tests/support/BoardModel.h"

#include <algorithm>
#include <vector>

#include "tests/support/BoardLetters.h"

namespace {

bool Inside(CellPosition p) {
  return p.Column >= 0 && p.Column < ColumnCount && p.Row >= 0 && p.Row < RowCount;
}

// Flood fill over the four neighbours, with a stack of cells still to look around. The start must
// lie on the board and is part of the result even when no neighbour matches.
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
      // Inside must come first, since the other two tests index the arrays with n.
      if (!Inside(n) || seen[n.Column][n.Row] || cells[n.Column][n.Row] != colour) continue;
      // Marked as seen when it is pushed, not when it is popped, or a cell with two neighbours in
      // the group could be added twice.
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

std::string ToText(const Cells& cells) {
  std::string text;
  // Rows are the outer loop here, against the layout of Cells, so that the text reads as the board
  // looks.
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
      // Looking right and down is enough: a pair to the left or above was already found from its
      // other cell.
      if ((c + 1 < ColumnCount && cells[c + 1][r] == cell) ||
          (r + 1 < RowCount && cells[c][r + 1] == cell))
        return CellPosition{c, r};
    }
  }
  return std::nullopt;
}

Cells Marked(const Cells& cells, CellPosition at) {
  Cells marked = cells;
  // A lone block is marked too; whether a group is big enough to be a move is for the caller to
  // check.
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
    // The column was emptied first, so only its end needs filling: three blocks land in rows 7, 8
    // and 9.
    std::copy(blocks.begin(), blocks.end(), column.end() - static_cast<long>(blocks.size()));
  }
  constexpr int ShiftPasses = 12;
  // Each pass closes one column, so blocks move left by at most twelve. With columns 3 and 4
  // empty, the first pass brings empty column 4 into place 3, and the second brings in the blocks.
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

bool SamePlace(const std::optional<CellPosition>& a, CellPosition b) {
  return a && a->Column == b.Column && a->Row == b.Row;
}

// Jumps over cells without a block to the next one in that direction. Getting `from` back means
// there is none, which ArrowsTo uses to stop.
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

// Walks down to the bottom block, sideways, then up. It relies on settled columns, where every
// column with blocks has one in the bottom row. On a full board, (2, 5) to (4, 7) takes four steps
// down, two right and two up. If a jump finds no block, the steps so far are returned, so the last
// one need not be the target.
std::vector<ArrowStep> ArrowsTo(const Cells& cells, CellPosition from, CellPosition target) {
  std::vector<ArrowStep> steps;
  CellPosition at = from;
  // A target below in the same column is reached directly, without the detour over the bottom row.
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
