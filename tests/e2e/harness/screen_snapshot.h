#pragma once
// What a terminal shows, cell by cell, in the PC's terms: glyphs as UTF-8 and colours as PC colour numbers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kit::e2e {

/// A colour side of a cell that is the terminal's default colour, not one set by the program.
inline constexpr int kDefaultColor = -1;
/// A colour side of a cell that is none of the 16 PC colours (a 256-colour index or an RGB value).
inline constexpr int kOtherColor = -2;

/// The PC colour number (0..15) of the terminal's 16-colour index `ansi` (0..15): the PC counts blue as 1 and red
/// as 4, ANSI the other way round; brightness (8) is the same bit in both. Other values give kOtherColor.
int PcColorFromAnsi(int ansi);

/// One cell as the terminal shows it.
struct Cell {
  std::string glyph = " ";   ///< UTF-8; a blank for an empty cell, "" for the right half of a wide glyph
  int fore = kDefaultColor;  ///< PC colour 0..15 as shown (reverse video already applied), or kDefaultColor/kOtherColor
  int back = kDefaultColor;  ///< PC colour 0..15 as shown, or kDefaultColor/kOtherColor
  bool bold = false;         ///< the bold attribute, which 8-colour terminals use for bright foregrounds
  bool reverse = false;      ///< the reverse-video attribute (already folded into fore/back)

  bool operator==(const Cell&) const = default;
};

/// "'█' 15/1" and the like: a cell for failure messages.
std::string Describe(const Cell& cell);

/// A screen at one moment. Columns and rows count from 1, as the programs' own screens do.
class ScreenSnapshot {
 public:
  ScreenSnapshot() = default;
  /// An empty (blank, default-coloured) screen of the given size.
  ScreenSnapshot(int columns, int rows);

  int columns() const { return columns_; }  ///< width in cells
  int rows() const { return rows_; }        ///< height in cells

  /// The cell at (column, row), 1-based; throws std::out_of_range outside the screen.
  const Cell& At(int column, int row) const;
  /// Mutable access, for whoever builds the snapshot.
  Cell& At(int column, int row);

  /// The glyphs of a whole row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  /// `count` glyphs of `row` from `column` on, as UTF-8.
  std::string Text(int column, int row, int count) const;
  /// True when `utf8` stands somewhere on one row of the screen.
  bool Contains(std::string_view utf8) const;
  /// Where `utf8` first stands (column, row), or {0, 0} when nowhere.
  std::pair<int, int> Find(std::string_view utf8) const;

  /// The glyphs with row numbers, for failure messages.
  std::string Dump() const;
  /// The colours of every cell as two hex digits (foreground, background; '.' for default, '?' for other).
  std::string DumpColors() const;

  /// The cells of the `columns` x `rows` rectangle whose top left cell is (column, row).
  ScreenSnapshot Crop(int column, int row, int columns, int rows) const;

  bool operator==(const ScreenSnapshot&) const = default;

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
};

/// Success when both screens are the same size and every cell matches; otherwise the first differing cells.
testing::AssertionResult SameScreen(const ScreenSnapshot& expected, const ScreenSnapshot& actual);

/// Success when the two screens look the same to a person: same size, glyphs and backgrounds, and the same
/// foreground, bold and reverse wherever the glyph is not a blank (a blank shows no foreground).
testing::AssertionResult SameLook(const ScreenSnapshot& expected, const ScreenSnapshot& actual);

/// Success when `actual` has the size of `pattern` and every cell its glyph and colours, where a colour of
/// kAnyColor in the pattern matches any colour; bold and reverse are not compared (fore/back already show them),
/// and neither is the foreground of a blank, which does not show.
testing::AssertionResult MatchesPattern(const ScreenSnapshot& pattern, const ScreenSnapshot& actual);

/// Writes `utf8` into `screen` from (column, row) on, one glyph a cell, in colours fore/back: for building patterns.
void PutText(ScreenSnapshot& screen, int column, int row, std::string_view utf8, int fore, int back);

/// Success when `utf8` stands at (column, row) with every one of its cells in colours fore/back
/// (pass kAnyColor to leave a side unchecked; a blank's foreground is never checked); the failure names each
/// cell that differs.
testing::AssertionResult SpanIs(const ScreenSnapshot& screen, int column, int row, std::string_view utf8, int fore,
                                int back);

/// Success when every cell of the rectangle (inclusive corners) has colours fore/back (kAnyColor: unchecked;
/// a blank's foreground is never checked).
testing::AssertionResult AreaColorsAre(const ScreenSnapshot& screen, int x1, int y1, int x2, int y2, int fore,
                                       int back);

/// A colour argument of SpanIs/AreaColorsAre that matches anything.
inline constexpr int kAnyColor = -100;

/// Splits UTF-8 text into one string per code point (a glyph per cell, as our programs draw).
std::vector<std::string> SplitGlyphs(std::string_view utf8);

}  // namespace kit::e2e
