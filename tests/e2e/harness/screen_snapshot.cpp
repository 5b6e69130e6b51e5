/*
 * Keeps a terminal screen as a grid of cells and turns comparisons against it into gtest results.
 * A snapshot is filled cell by cell through the mutable At, by PutText or by Crop, and the
 * searches, dumps and checks then read it back through the same range-checked access. The
 * whole-screen checks share one comparison loop and differ only in the rule for two cells, while
 * the span and area checks test part of one screen against given colours. A mismatch comes back as
 * a failed result carrying a dump, but coordinates off the screen throw instead.
 */
#include "harness/screen_snapshot.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace kit::e2e {

// Worked through: 1 (red) becomes 4, 4 (blue) becomes 1, and 12 (bright blue, 1100) keeps its 8
// and turns its 4 into 1, giving 9. The swap is its own inverse.
int PcColorFromAnsi(int ansi) {
  if (ansi < 0 || ansi > 15) return kOtherColor;
  // Swap bits 0 (ANSI red / PC blue) and 2 (ANSI blue / PC red); green and brightness stay.
  return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi & 4) >> 2);
}

namespace {

std::string ColorName(int color) {
  if (color == kDefaultColor) return "default";
  if (color == kOtherColor) return "other";
  if (color == kAnyColor) return "any";
  return std::to_string(color);
}

// The range test keeps the index inside the sixteen digits; kOtherColor and kAnyColor both come
// out as '?'.
char ColorDigit(int color) {
  if (color == kDefaultColor) return '.';
  if (color < 0 || color > 15) return '?';
  return "0123456789abcdef"[color];
}

// Only the expected side can be a wildcard. kDefaultColor and kOtherColor are compared like
// ordinary numbers, so each matches just itself.
bool ColorMatches(int expected, int actual) { return expected == kAnyColor || expected == actual; }

}  // namespace

std::string Describe(const Cell& cell) {
  std::string text = "'" + cell.glyph + "' " + ColorName(cell.fore) + "/" + ColorName(cell.back);
  if (cell.bold) text += " bold";
  if (cell.reverse) text += " reverse";
  return text;
}

ScreenSnapshot::ScreenSnapshot(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

const Cell& ScreenSnapshot::At(int column, int row) const {
  if (column < 1 || column > columns_ || row < 1 || row > rows_) {
    throw std::out_of_range("cell (" + std::to_string(column) + "," + std::to_string(row) + ") is off a " +
                            std::to_string(columns_) + "x" + std::to_string(rows_) + " screen");
  }
  // Cells lie row after row: on an 80-column screen (36,12) is index 11 * 80 + 35 = 915.
  return cells_[static_cast<size_t>((row - 1) * columns_ + (column - 1))];
}

Cell& ScreenSnapshot::At(int column, int row) {
  // Reuses the const overload so the range check exists once. Casting const away is legitimate
  // because this overload is only called on a non-const snapshot.
  return const_cast<Cell&>(static_cast<const ScreenSnapshot&>(*this).At(column, row));
}

std::string ScreenSnapshot::RowText(int row) const { return Text(1, row, columns_); }

std::string ScreenSnapshot::Text(int column, int row, int count) const {
  std::string text;
  // `count` is in cells, and the right half of a wide glyph adds nothing to the text. A span
  // reaching past the right edge is cut short, whereas a bad row or a column below 1 throws from
  // At.
  for (int c = column; c < column + count && c <= columns_; ++c) text += At(c, row).glyph;
  return text;
}

// Real columns start at 1, so a first of 0 can only mean no hit.
bool ScreenSnapshot::Contains(std::string_view utf8) const { return Find(utf8).first != 0; }

std::pair<int, int> ScreenSnapshot::Find(std::string_view utf8) const {
  const int glyphs = static_cast<int>(SplitGlyphs(utf8).size());
  // Empty text counts as found at the top left cell, which makes Contains("") true.
  if (utf8.empty()) return {1, 1};
  // Each row's text once, with where each cell's glyph begins in it: a match must begin on a cell.
  std::string text;
  std::vector<size_t> cell_start;
  for (int row = 1; row <= rows_; ++row) {
    text.clear();
    cell_start.clear();
    for (int column = 1; column <= columns_; ++column) {
      cell_start.push_back(text.size());
      text += At(column, row).glyph;
    }
    // Offsets here are bytes, not columns. The search resumes one byte on, so a hit that is
    // rejected below does not hide a later or overlapping one in the same row.
    for (size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at + 1)) {
      // The right half of a wide glyph is empty, so two cells can begin at the same place.
      const auto [first, last] = std::equal_range(cell_start.begin(), cell_start.end(), at);
      for (auto cell = first; cell != last; ++cell) {
        const int column = static_cast<int>(cell - cell_start.begin()) + 1;
        // The hit must also fit the row: five glyphs on 80 columns can start at column 76 at the
        // latest.
        if (column + glyphs - 1 <= columns_ && Text(column, row, glyphs) == utf8) return {column, row};
      }
    }
  }
  return {0, 0};
}

std::string ScreenSnapshot::Dump() const {
  std::ostringstream out;
  out << "screen " << columns_ << "x" << rows_ << ":\n";
  for (int row = 1; row <= rows_; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << RowText(row) << "|\n";
  }
  return out.str();
}

std::string ScreenSnapshot::DumpColors() const {
  std::ostringstream out;
  out << "colours (foreground, background) " << columns_ << "x" << rows_ << ":\n";
  for (int row = 1; row <= rows_; ++row) {
    out << (row < 10 ? " " : "") << row << "|";
    for (int column = 1; column <= columns_; ++column) {
      // Two characters per cell, so column c starts 2 * (c - 1) characters after the bar; 15 on 1
      // prints as "f1".
      out << ColorDigit(At(column, row).fore) << ColorDigit(At(column, row).back);
    }
    out << "|\n";
  }
  return out.str();
}

ScreenSnapshot ScreenSnapshot::Crop(int column, int row, int columns, int rows) const {
  ScreenSnapshot part(columns, rows);
  for (int r = 1; r <= rows; ++r) {
    // Crop(36, 12, 5, 1) copies (36,12)..(40,12) to (1,1)..(5,1). A rectangle that leaves the
    // screen throws from At.
    for (int c = 1; c <= columns; ++c) part.At(c, r) = At(column + c - 1, row + r - 1);
  }
  return part;
}

namespace {

// Compares cell by cell with `same`, listing the first differences.
template <typename Same>
testing::AssertionResult CompareScreens(const ScreenSnapshot& expected, const ScreenSnapshot& actual, Same same) {
  // Sizes must agree first, because the loops below use the expected size to index both screens.
  if (expected.columns() != actual.columns() || expected.rows() != actual.rows()) {
    return testing::AssertionFailure() << "screen size " << actual.columns() << "x" << actual.rows() << ", expected "
                                       << expected.columns() << "x" << expected.rows();
  }
  std::ostringstream differences;
  int count = 0;
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      if (same(expected.At(column, row), actual.At(column, row))) continue;
      // Counting goes on after the list stops at 20, so the message still gives the full total.
      if (++count <= 20) {
        differences << "  (" << column << "," << row << "): " << Describe(actual.At(column, row)) << ", expected "
                    << Describe(expected.At(column, row)) << "\n";
      }
    }
  }
  if (count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << count << " cells differ:\n"
                                     << differences.str() << "now " << actual.Dump() << "expected " << expected.Dump()
                                     << actual.DumpColors();
}

}  // namespace

testing::AssertionResult SameScreen(const ScreenSnapshot& expected, const ScreenSnapshot& actual) {
  return CompareScreens(expected, actual, [](const Cell& a, const Cell& b) { return a == b; });
}

testing::AssertionResult SameLook(const ScreenSnapshot& expected, const ScreenSnapshot& actual) {
  return CompareScreens(expected, actual, [](const Cell& a, const Cell& b) {
    if (a.glyph != b.glyph || a.back != b.back) return false;
    // The glyphs are known to be equal here, so testing one side for a blank is enough.
    return a.glyph == " " || (a.fore == b.fore && a.bold == b.bold && a.reverse == b.reverse);
  });
}

namespace {

// A blank shows only its background: the presenter need not send the foreground of a blank cell at all.
bool ShowsNoForeground(const Cell& cell) { return cell.glyph == " " && !cell.reverse; }

}  // namespace

testing::AssertionResult MatchesPattern(const ScreenSnapshot& pattern, const ScreenSnapshot& actual) {
  return CompareScreens(pattern, actual, [](const Cell& want, const Cell& got) {
    // CompareScreens passes the pattern's cell first. Glyphs have no wildcard, and a blank shown
    // in reverse video still has its foreground compared.
    return want.glyph == got.glyph && (ShowsNoForeground(got) || ColorMatches(want.fore, got.fore)) &&
           ColorMatches(want.back, got.back);
  });
}

// Bold and reverse keep their earlier values. Text that runs off the row throws from At, after the
// cells before the edge have been written.
void PutText(ScreenSnapshot& screen, int column, int row, std::string_view utf8, int fore, int back) {
  for (const std::string& glyph : SplitGlyphs(utf8)) {
    Cell& cell = screen.At(column++, row);
    cell.glyph = glyph;
    cell.fore = fore;
    cell.back = back;
  }
}

testing::AssertionResult SpanIs(const ScreenSnapshot& screen, int column, int row, std::string_view utf8, int fore,
                                int back) {
  std::ostringstream problems;
  int c = column;
  for (const std::string& glyph : SplitGlyphs(utf8)) {
    // Checked before At, so overlong text becomes a readable failure rather than an exception: six
    // glyphs from column 76 of 80 compare five cells, then report the overrun.
    if (c > screen.columns()) {
      problems << "  text runs past column " << screen.columns() << "\n";
      break;
    }
    const Cell& cell = screen.At(c, row);
    if (cell.glyph != glyph || !(ShowsNoForeground(cell) || ColorMatches(fore, cell.fore)) ||
        !ColorMatches(back, cell.back)) {
      problems << "  (" << c << "," << row << "): " << Describe(cell) << ", expected '" << glyph << "' "
               << ColorName(fore) << "/" << ColorName(back) << "\n";
    }
    ++c;
  }
  // The collected text doubles as the verdict; empty `utf8` checks no cell and succeeds.
  if (problems.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << utf8 << "\" at (" << column << "," << row << "):\n"
                                     << problems.str() << screen.Dump();
}

testing::AssertionResult AreaColorsAre(const ScreenSnapshot& screen, int x1, int y1, int x2, int y2, int fore,
                                       int back) {
  std::ostringstream problems;
  int count = 0;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      const Cell& cell = screen.At(column, row);
      // Glyphs matter only for the blank rule: against 7/1, a plain blank of 15/1 passes and an
      // "A" of 15/1 is reported. Reversed corners cover no cells and succeed.
      if ((ShowsNoForeground(cell) || ColorMatches(fore, cell.fore)) && ColorMatches(back, cell.back)) continue;
      if (++count <= 20) problems << "  (" << column << "," << row << "): " << Describe(cell) << "\n";
    }
  }
  if (count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << count << " cells of (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                                     << ") are not " << ColorName(fore) << "/" << ColorName(back) << ":\n"
                                     << problems.str() << screen.DumpColors();
}

// The lead byte alone decides the length: " Нет " is 8 bytes and gives 5 strings. A stray
// continuation byte becomes a string of its own, and a sequence cut off at the end yields the
// bytes that are left.
std::vector<std::string> SplitGlyphs(std::string_view utf8) {
  std::vector<std::string> glyphs;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    glyphs.emplace_back(utf8.substr(i, length));
    i += length;
  }
  return glyphs;
}

}  // namespace kit::e2e
