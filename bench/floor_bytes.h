#pragma once
// The fewest bytes a terminal needs to turn one screen into another: the yardstick for what a key press writes.

#include <cstdint>
#include <string>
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

/// The colour "not known yet".
inline constexpr int kUnknownColor = -1000;

/// The colours the terminal writes the next glyph in: PC colours, e2e::kDefaultColor, or kUnknownColor.
struct Pen {
  int fore = kUnknownColor;
  int back = kUnknownColor;
  bool operator==(const Pen&) const = default;
};

/// What the terminal offers beyond cursor moves, colours and glyphs (its terminfo entry says which).
struct TerminalExtras {
  bool erase_characters = false;     ///< ECH, CSI n X (ech)
  bool erase_line = false;           ///< EL, CSI K (el)
  bool erase_display = false;        ///< ED, CSI J and CSI 2J (ed)
  bool repeat = false;               ///< REP, CSI n b (rep)
  bool wrap = false;                 ///< a glyph after the last column goes on at the next row's start (am and xenl)
  bool tabs = false;                 ///< HT and CBT to tab stops every 8 columns (ht, cbt, it#8)
  bool scroll_region = false;        ///< DECSTBM with SU and SD, which scroll the region alone (csr, indn, rin)
  bool insert_delete_lines = false;  ///< IL and DL, CSI n L and CSI n M: rows pushed down or pulled up (il, dl)

  /// Every one of them, as xterm has.
  static TerminalExtras All() { return {true, true, true, true, true, true, true, true}; }
};

/// The extras the terminfo entry of `terminal` (a TERM name) offers; none when terminfo does not know it.
TerminalExtras ExtrasFromTerminfo(const char* terminal);

/// Cells of one row that differ between two screens, columns `first`..`last` (1-based, inclusive).
struct ChangedSpan {
  int row = 1;
  int first = 1;
  int last = 1;
  bool operator==(const ChangedSpan&) const = default;
};

/// The spans of cells whose glyph, foreground or background differ, row by row, left to right.
std::vector<ChangedSpan> ChangedSpans(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after);

/// The shortest SGR sequence that turns the colours in force into `wanted` ("" when they are the same).
std::string SgrString(const Pen& now, const Pen& wanted);

/// The shortest bytes that take the cursor from one cell to another with CUP, HPA, VPA, CUF, CUB, CUU, CUD,
/// CR, LF and BS, and HT and CBT where `tabs`. `from_column` 81 stands for "just wrote the last column" (the wrap
/// still pending).
std::string MoveString(int from_column, int from_row, int to_column, int to_row, bool tabs = false);

/// The least bytes found that turn `before` into `after` (every cell's glyph and background, and the foreground
/// of every cell but a blank, which shows none) and leave the cursor as `cursor_after` says, starting from
/// `cursor_before` with `pen_before` in force. Cells are written in reading order with the cheapest of the moves above
/// or by writing unchanged cells over again; the colours change by the shortest SGR from those in force; where `extras`
/// allow, runs of blanks are erased (ECH, EL, ED below the cursor or the whole screen first), runs of one glyph
/// repeated (REP), a full row runs on into the next, the cursor moves by tabs (HT, CBT) and rows of a region move first
/// (DECSTBM with SU or SD, or lines deleted and inserted with DL and IL; the rows that come in blank in the colours in
/// force).
std::string FloorString(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after,
                        const CursorLook& cursor_before, const Pen& pen_before, const CursorLook& cursor_after,
                        const TerminalExtras& extras);

/// The length of FloorString.
uint64_t FloorBytes(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after,
                    const CursorLook& cursor_before, const Pen& pen_before, const CursorLook& cursor_after,
                    const TerminalExtras& extras);

}  // namespace kit::bench
