#pragma once
// What differs between two pages of cells: one rule for every display.

#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/display.h"

namespace kit {

/// Cells of one row that differ between two pages, columns `first`..`last` (1-based, inclusive).
struct CellRun {
  int row = 1;
  int first = 1;
  int last = 1;
  bool operator==(const CellRun&) const = default;
};

/// The runs of cells (character or attribute) that differ between `before` and `after` (kScreenBytes each), row
/// by row, left to right.
inline std::vector<CellRun> ChangedRuns(const uint8_t* before, const uint8_t* after) {
  std::vector<CellRun> runs;
  const auto same = [&](int at) { return before[at] == after[at] && before[at + 1] == after[at + 1]; };
  // Four cells (eight bytes) at once where they are the same.
  const auto same_four = [&](int at) { return std::memcmp(before + at, after + at, 8) == 0; };
  for (int row = 1; row <= 25; ++row) {
    const int row_start = (row - 1) * 80 * 2;
    // Most rows of an update are unchanged: one comparison of the whole row passes them over.
    if (std::memcmp(before + row_start, after + row_start, 80 * 2) == 0) continue;
    int column = 1;
    while (column <= 80) {
      if (column + 3 <= 80 && same_four(row_start + (column - 1) * 2)) {
        column += 4;
        continue;
      }
      if (same(row_start + (column - 1) * 2)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= 80 && !same(row_start + (column - 1) * 2)) ++column;
      runs.push_back({row, first, column - 1});
    }
  }
  return runs;
}

/// Every row of the page as one run each.
inline std::vector<CellRun> AllRuns() {
  std::vector<CellRun> runs;
  for (int row = 1; row <= 25; ++row) runs.push_back({row, 1, 80});
  return runs;
}

}  // namespace kit
