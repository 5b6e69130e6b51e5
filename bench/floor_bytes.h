#pragma once
// The fewest bytes a terminal needs to turn one screen into another: the yardstick for what a key press writes.

#include <cstdint>
#include <vector>

#include "harness/screen_snapshot.h"

namespace kit::bench {

/// Where the terminal's cursor stands and whether it shows; columns and rows 1-based.
struct CursorLook {
  int column = 1;
  int row = 1;
  bool visible = false;
  bool operator==(const CursorLook&) const = default;
};

/// Cells of one row that differ between two screens, columns `first`..`last` (1-based, inclusive).
struct ChangedSpan {
  int row = 1;
  int first = 1;
  int last = 1;
  bool operator==(const ChangedSpan&) const = default;
};

/// The spans of cells whose glyph, foreground or background differ, row by row, left to right.
std::vector<ChangedSpan> ChangedSpans(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after);

/// The bytes of the shortest SGR sequence that sets the colours a cell needs, given the colours in force
/// (-1000: not known); a blank's foreground does not show, so it never needs setting. 0 when nothing changes.
int SgrBytes(int fore_now, int back_now, int fore_wanted, int back_wanted);

/// The floor: each changed span costs one cursor move (CSI row;col H), the SGR changes inside it and the UTF-8
/// bytes of its glyphs; the colours in force carry over from span to span, unknown at the start. Where the
/// cursor must show afterwards and does not already stand there, one more move; a change of visibility, its
/// sequence (CSI ?25h / CSI ?25l).
uint64_t FloorBytes(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after,
                    const CursorLook& cursor_before, const CursorLook& cursor_after);

/// The bytes of CSI row;col H for a 1-based cell.
int CursorMoveBytes(int column, int row);

/// The colour "not known yet" of SgrBytes.
inline constexpr int kUnknownColor = -1000;

}  // namespace kit::bench
