#pragma once

// The high-score files the screen tests and benchmarks expect, written out as the player
// would find them.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The table a first start writes.
inline const std::string DefaultTable =
    "1. 1000 - Vostel\r\n2. 900 - Vostel\r\n3. 800 - Vostel\r\n4. 700 - Vostel\r\n"
    "5. 600 - Vostel\r\n6. 500 - Vostel\r\n7. 400 - Vostel\r\n8. 300 - Vostel\r\n"
    "9. 200 - Vostel\r\n";

inline const std::vector<int> DefaultScores = {1000, 900, 800, 700, 600, 500, 400, 300, 200};

// A table of nine scores by the design's player, the defaults unless given, after the entries of
// `scores` by the same player, in either order: each goes above the first entry with a lower
// score, and the lowest drop out.
inline std::string TableAfterEntries(std::vector<int> scores,
                                     const std::vector<int>& start = DefaultScores) {
  std::vector<int> all = start;
  all.insert(all.end(), scores.begin(), scores.end());
  std::stable_sort(all.begin(), all.end(), std::greater<>());
  std::string table;
  for (int rank = 1; rank <= 9; ++rank)
    table += std::to_string(rank) + ". " + std::to_string(all[rank - 1]) + " - Vostel\r\n";
  return table;
}

// A table whose every entry lies below any score a move makes, so that any entry shows: it goes
// to the top.
inline const std::string LowTable = [] {
  std::string table;
  for (int rank = 1; rank <= 9; ++rank) table += std::to_string(rank) + ". 100 - Low\r\n";
  return table;
}();

// LowTable after the entry of `score` by the design's player.
inline std::string LowTableAfterEntry(int score) {
  std::string table = "1. " + std::to_string(score) + " - Vostel\r\n";
  for (int rank = 2; rank <= 9; ++rank) table += std::to_string(rank) + ". 100 - Low\r\n";
  return table;
}
