#pragma once
// The terminal bytes that show a page of cells: only the cells that changed, in their glyphs and colours.

#include <cstdint>
#include <string>
#include <vector>

#include "base/size_notice.h"
#include "platform/terminal_codes.h"

namespace kit {

/// Cells of one row that differ between two pages, columns `first`..`last` (1-based, inclusive).
struct CellRun {
  int row = 1;
  int first = 1;
  int last = 1;
  bool operator==(const CellRun&) const = default;
};

/// The runs of cells (character or attribute) that differ between `before` and `after` (kScreenBytes each).
std::vector<CellRun> ChangedRuns(const uint8_t* before, const uint8_t* after);

/// Every row of the page as one run each.
std::vector<CellRun> AllRuns();

/// Writes page cells onto a terminal whose page starts at 0-based (top, left); remembers the colours in force.
class PageRenderer {
 public:
  /// Appends the sequences that draw `runs` of `cells` to `out`: only the colour that changes is set, and a
  /// short unchanged gap between two runs of a row is written over rather than jumped with a cursor move when
  /// that takes fewer bytes. The terminal ends up showing every cell exactly, blanks' foregrounds included.
  void Draw(std::string& out, const TerminalCodes& codes, const uint8_t* cells, const std::vector<CellRun>& runs,
            int top, int left);
  /// Forgets the colours in force (after anything else wrote to the terminal).
  void Forget() {
    fore_ = -1;
    back_ = -1;
  }

 private:
  // Appends what sets the colours of `cell` and its glyph.
  void DrawCell(std::string& out, const TerminalCodes& codes, const uint8_t* cell);
  // True when the cells `first`..`last` of `row` can be written with no colour change in fewer than `limit` bytes.
  bool CheaperToWrite(const uint8_t* cells, int row, int first, int last, size_t limit) const;

  int fore_ = -1;  // PC colour of the foreground in force, -1 when not known
  int back_ = -1;  // PC colour of the background in force (0..7), -1 when not known
};

/// Appends the glyph of code page 866 `code` as UTF-8; code 0 shows as a blank.
void AppendGlyph(std::string& out, uint8_t code);

/// Appends the notice, centred in a terminal of `columns` x `rows`, each line cut to the width.
void AppendSizeNotice(std::string& out, const TerminalCodes& codes, int columns, int rows,
                      const std::string& exit_hint = "");

/// Rows 1..`rows` of `cells` as lines of text in their colours for the normal screen: trailing blanks on black
/// dropped, colours reset at each line's end, each line ended by CR LF.
std::string NormalScreenText(const TerminalCodes& codes, const uint8_t* cells, int rows);

}  // namespace kit
