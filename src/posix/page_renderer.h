#pragma once
// The terminal bytes that show a page of cells: only the cells that changed, in their glyphs and colours.

#include <cstdint>
#include <string>
#include <vector>

#include "base/size_notice.h"
#include "devices/page_changes.h"
#include "posix/page_scroll.h"
#include "posix/terminal_codes.h"

namespace kit {

/// Writes page cells onto a terminal whose page starts at 0-based (top, left); remembers where the terminal's
/// cursor stands and the colours in force, so that nothing is sent that changes nothing.
class PageRenderer {
 public:
  /// How Update weighs the ways to an update: both choose the same bytes.
  enum class Pricing {
    kCutShort,  // a way is given up as soon as it costs more than the best found so far
    kWhole,     // every way is drawn to its end, then compared
  };
  /// Appends what turns the terminal's `shown` page into `wanted`: the changed cells drawn (see Draw), after the
  /// terminal has moved rows up or down within a region where it can and that takes fewer bytes in all.
  /// `terminal_rows`: the terminal's height (0: the page centred, as tall below as `top`).
  void Update(std::string& out, const TerminalCodes& codes, const uint8_t* shown, const uint8_t* wanted, int top,
              int left, int terminal_columns = 0, int terminal_rows = 0, Pricing pricing = Pricing::kCutShort);
  /// Appends the sequences that draw `runs` of `cells` to `out`, each run reached by the cheapest move the
  /// terminal has; only the colour that changes is set; a short unchanged gap between two runs of a row is
  /// written over when that takes fewer bytes than the move, and erased with them when it is blank; runs of one
  /// glyph are repeated and runs of blanks erased where the terminal can and that is shorter. `terminal_columns`:
  /// the terminal's width (0: the page centred, as wide on the right as `left`). The terminal ends up showing
  /// every cell exactly, blanks' foregrounds included.
  void Draw(std::string& out, const TerminalCodes& codes, const uint8_t* cells, const std::vector<CellRun>& runs,
            int top, int left, int terminal_columns = 0);
  /// Appends the cheapest move of the cursor to the terminal's 0-based (row, column); nothing when it stands there.
  void MoveTo(std::string& out, const TerminalCodes& codes, int row, int column);
  /// Appends what sets the colours of page attribute `attribute` (only the side that changes).
  void SetColours(std::string& out, const TerminalCodes& codes, uint8_t attribute);
  /// The terminal's cursor went to its top left cell (a clear of the screen).
  void CursorHome() {
    row_ = 0;
    column_ = 0;
    pending_wrap_ = false;
  }
  /// Forgets the colours in force and where the cursor stands (after anything else wrote to the terminal).
  void Forget() {
    fore_ = -1;
    back_ = -1;
    row_ = -1;
    column_ = -1;
    pending_wrap_ = false;
  }

 private:
  // A way to reach a cell, with its cost in bytes; see Plan.
  struct Move;
  // Draw, given up (false) once it has appended more than `most` bytes.
  bool DrawAtMost(std::string& out, const TerminalCodes& codes, const uint8_t* cells, const std::vector<CellRun>& runs,
                  int top, int left, int terminal_columns, size_t most);
  // The cheapest move to the terminal's 0-based (row, column); `glyph_next`: a glyph follows, so a pending wrap
  // to the next row's start costs nothing.
  Move Plan(const TerminalCodes& codes, int row, int column, bool glyph_next) const;
  // Appends `move` and puts the cursor where it leads.
  void Take(std::string& out, const TerminalCodes& codes, const Move& move);
  // Appends the sequences that move page rows as `scroll` says, the rows that come in blank in the colours of
  // `wanted`'s first such cell where the terminal erases in colour; false when the terminal cannot move rows.
  bool AppendScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll, const uint8_t* wanted,
                    int top, int terminal_rows);
  // The same through a scroll region (`region`) or through rows deleted and inserted.
  bool AppendRegionScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll, int top,
                          int terminal_rows);
  bool AppendLineScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll, int top,
                        int terminal_rows);
  // Appends the glyph of `cell` in its colours; the cursor moves on.
  void DrawCell(std::string& out, const TerminalCodes& codes, const uint8_t* cell);
  // The glyph was written at the cursor: it moves one column on, or waits for a wrap after the last column.
  void Advance(int count);
  // True when the cells `first`..`last` of `row` can be written with no colour change in fewer than `limit` bytes.
  bool CheaperToWrite(const uint8_t* cells, int row, int first, int last, size_t limit) const;
  // Draws the run `first`..`last` of `row` (the cursor at `first`); false when an erase to the line's end took
  // the rest of the row.
  bool DrawRun(std::string& out, const TerminalCodes& codes, const uint8_t* cells, int row, int first, int last,
               int top, int left);

  int fore_ = -1;  // PC colour of the foreground in force, -1 when not known
  int back_ = -1;  // PC colour of the background in force (0..7), -1 when not known
  int row_ = -1;   // where the terminal's cursor stands, 0-based; -1 when not known
  int column_ = -1;
  bool pending_wrap_ = false;  // the last column was just written: the cursor waits there for a wrap
  int terminal_columns_ = 80;
  size_t cheapest_erase_ = 0;  // the fewest bytes one erase of a single cell takes on this terminal (see Draw)
};

/// The attribute most blanks of `cells` (kScreenBytes) have; 0x07 when there is no blank.
uint8_t CommonBlankAttribute(const uint8_t* cells);

/// Appends the glyph of code page 866 `code` as UTF-8; code 0 shows as a blank.
void AppendGlyph(std::string& out, uint8_t code);

/// Appends the notice, centred in a terminal of `columns` x `rows`, each line cut to the width.
void AppendSizeNotice(std::string& out, const TerminalCodes& codes, int columns, int rows,
                      const std::string& exit_hint = "");

/// Rows 1..`rows` of `cells` as lines of text in their colours for the normal screen: trailing blanks on black
/// dropped, colours reset at each line's end, each line ended by CR LF.
std::string NormalScreenText(const TerminalCodes& codes, const uint8_t* cells, int rows);

}  // namespace kit
