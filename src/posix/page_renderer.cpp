#include "posix/page_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/cp866.h"
#include "devices/display.h"
#include "devices/normal_screen.h"

namespace kit {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

const uint8_t* Cell(const uint8_t* cells, int row, int column) {
  return cells + ((row - 1) * kColumns + (column - 1)) * 2;
}

// A cell's glyph as the terminal is sent it: UTF-8 of its code page 866 glyph, a blank for code 0.
struct GlyphText {
  char bytes[4] = {};
  uint8_t length = 0;
};

// Every code's GlyphText, worked out when the program is built: a cell costs a copy, not an encoding.
constexpr std::array<GlyphText, 256> MakeGlyphTexts() {
  std::array<GlyphText, 256> texts{};
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = code == 0 ? U' ' : Cp866Glyph(static_cast<uint8_t>(code));
    GlyphText& text = texts[static_cast<size_t>(code)];
    if (ch < 0x80) {
      text = {{static_cast<char>(ch)}, 1};
    } else if (ch < 0x800) {
      text = {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))}, 2};
    } else {  // code page 866 has nothing beyond the Basic Multilingual Plane
      text = {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
               static_cast<char>(0x80 | (ch & 0x3F))},
              3};
    }
  }
  return texts;
}
constexpr std::array<GlyphText, 256> kGlyphTexts = MakeGlyphTexts();

size_t GlyphBytes(uint8_t code) { return kGlyphTexts[code].length; }

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The first `width` characters of UTF-8 `text`.
std::string Utf8Prefix(const std::string& text, size_t width) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == width) return text.substr(0, i);
  }
  return text;
}

}  // namespace

uint8_t CommonBlankAttribute(const uint8_t* cells) {
  int counts[256] = {};
  for (int i = 0; i < kScreenBytes; i += 2) {
    if (cells[i] == ' ') ++counts[cells[i + 1]];
  }
  int best = 0x07;
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (counts[attribute] > counts[best]) best = attribute;
  }
  return static_cast<uint8_t>(best);
}

void AppendGlyph(std::string& out, uint8_t code) { out.append(kGlyphTexts[code].bytes, kGlyphTexts[code].length); }

namespace {

// One SGR sequence for two: ESC[97m and ESC[44m become ESC[97;44m.
std::string JoinedColours(const std::string& first, const std::string& second) {
  const auto sgr = [](const std::string& s) {
    return s.size() > 3 && s.compare(0, 2, "\x1b[") == 0 && s.back() == 'm';
  };
  if (!sgr(first) || !sgr(second)) return first + second;
  return first.substr(0, first.size() - 1) + ";" + second.substr(2);
}

constexpr size_t kNoWay = SIZE_MAX / 4;  // a cost that no way reaches: the terminal lacks the sequence

// The cost of `count` steps: `count` times `one`, or `many(count)`, whichever is shorter.
size_t StepsCost(const std::string& one, const TerminalString& many, int count) {
  if (count == 0) return 0;
  size_t best = one.empty() ? kNoWay : one.size() * static_cast<size_t>(count);
  if (many) best = std::min(best, many.Length(count));
  return best;
}

// Appends the `count` steps StepsCost priced.
void AppendSteps(std::string& out, const std::string& one, const TerminalString& many, int count) {
  if (count == 0) return;
  if (!one.empty() && (!many || one.size() * static_cast<size_t>(count) <= many.Length(count))) {
    for (int i = 0; i < count; ++i) out += one;
  } else {
    many.AppendTo(out, count);
  }
}

bool Blank(uint8_t code) { return code == ' ' || code == 0; }

bool SameBytes(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

// How the cursor goes across (to the column) and down (to the row), or in one absolute move; priced in bytes.
struct PageRenderer::Move {
  size_t cost = 0;
  int row = 0;
  int column = 0;
  bool nothing = false;   // the cursor stands there, or a pending wrap takes it there with the next glyph
  bool absolute = false;  // cup
  // Across, in this order: the line's start, tabs forward or back, columns right or left; or column_to alone.
  bool line_start = false;
  int tabs = 0;
  int back_tabs = 0;
  int right = 0;
  int left = 0;
  bool column_to = false;
  // Down: rows down or up, or row_to alone.
  int down = 0;
  int up = 0;
  bool row_to = false;
};

PageRenderer::Move PageRenderer::Plan(const TerminalCodes& codes, int row, int column, bool glyph_next) const {
  Move move;
  move.row = row;
  move.column = column;
  const bool row_known = row_ >= 0;
  const bool column_known = column_ >= 0;
  if (row_known && column_known && !pending_wrap_ && row == row_ && column == column_) {
    move.nothing = true;
    return move;
  }
  if (row_known && pending_wrap_ && glyph_next && codes.wraps_after_last_column && row == row_ + 1 && column == 0) {
    move.nothing = true;
    return move;
  }
  move.absolute = true;
  move.cost = codes.move_to.Length(row, column);

  // Across. A pending wrap leaves the cursor in a place terminals disagree on: only moves that do not start from it.
  Move across;
  size_t across_cost = kNoWay;
  const auto consider = [&](const Move& candidate, size_t cost) {
    if (cost < across_cost) {
      across_cost = cost;
      across = candidate;
    }
  };
  const bool relative = column_known && !pending_wrap_;
  const int width = codes.tab_width;
  const bool tabs = width > 0 && !codes.tab.empty();
  if (relative && column == column_) consider(Move{}, 0);
  if (relative && column > column_) {
    Move m;
    m.right = column - column_;
    consider(m, StepsCost(codes.right_one, codes.right, m.right));
    const int stop = tabs ? column / width * width : 0;  // the last tab stop at or before the column
    if (tabs && stop > column_) {
      Move t;
      t.tabs = stop / width - column_ / width;
      t.right = column - stop;
      consider(t, codes.tab.size() * static_cast<size_t>(t.tabs) + StepsCost(codes.right_one, codes.right, t.right));
    }
  }
  if (relative && column < column_) {
    Move m;
    m.left = column_ - column;
    consider(m, StepsCost(codes.left_one, codes.left, m.left));
    if (width > 0 && !codes.back_tab.empty()) {
      const int stop = column / width * width;
      Move t;
      t.back_tabs = (column_ - 1) / width - stop / width + 1;
      t.right = column - stop;
      consider(t, codes.back_tab.size() * static_cast<size_t>(t.back_tabs) +
                      StepsCost(codes.right_one, codes.right, t.right));
    }
  }
  if (!codes.line_start.empty()) {
    Move m;
    m.line_start = true;
    m.right = column;
    consider(m, codes.line_start.size() + StepsCost(codes.right_one, codes.right, column));
    if (tabs && column >= width) {
      Move t;
      t.line_start = true;
      t.tabs = column / width;
      t.right = column - t.tabs * width;
      consider(t, codes.line_start.size() + codes.tab.size() * static_cast<size_t>(t.tabs) +
                      StepsCost(codes.right_one, codes.right, t.right));
    }
  }
  if (codes.column_to) {
    Move m;
    m.column_to = true;
    consider(m, codes.column_to.Length(column));
  }
  if (pending_wrap_ && across_cost == 0) across_cost = kNoWay;  // the move across settles the wrap: it must be one

  // Down.
  size_t down_cost = kNoWay;
  Move down;
  if (row_known && row == row_) {
    down_cost = 0;
  } else if (row_known && row > row_) {
    down.down = row - row_;
    down_cost = StepsCost(codes.down_one, codes.down, down.down);
  } else if (row_known) {
    down.up = row_ - row;
    down_cost = StepsCost(codes.up_one, codes.up, down.up);
  }
  if (codes.row_to) {
    const size_t row_to_cost = codes.row_to.Length(row);
    if (row_to_cost < down_cost) {
      down = Move{};
      down.row_to = true;
      down_cost = row_to_cost;
    }
  }

  if (across_cost < kNoWay && down_cost < kNoWay && across_cost + down_cost < move.cost) {
    Move chosen = across;
    chosen.row = row;
    chosen.column = column;
    chosen.down = down.down;
    chosen.up = down.up;
    chosen.row_to = down.row_to;
    chosen.cost = across_cost + down_cost;
    return chosen;
  }
  return move;
}

void PageRenderer::Take(std::string& out, const TerminalCodes& codes, const Move& move) {
  // Nothing to send: the cursor stands there, or waits to wrap there and DrawCell settles it with the glyph.
  if (move.nothing) return;
  if (move.absolute) {
    codes.move_to.AppendTo(out, move.row, move.column);
  } else {
    const auto append_down = [&] {
      AppendSteps(out, codes.down_one, codes.down, move.down);
      AppendSteps(out, codes.up_one, codes.up, move.up);
      if (move.row_to) codes.row_to.AppendTo(out, move.row);
    };
    // After a pending wrap the move across comes first and settles it.
    if (!pending_wrap_) append_down();
    if (move.line_start) out += codes.line_start;
    for (int i = 0; i < move.tabs; ++i) out += codes.tab;
    for (int i = 0; i < move.back_tabs; ++i) out += codes.back_tab;
    AppendSteps(out, codes.right_one, codes.right, move.right);
    AppendSteps(out, codes.left_one, codes.left, move.left);
    if (move.column_to) codes.column_to.AppendTo(out, move.column);
    if (pending_wrap_) append_down();
  }
  row_ = move.row;
  column_ = move.column;
  pending_wrap_ = false;
}

void PageRenderer::SetColours(std::string& out, const TerminalCodes& codes, uint8_t attribute) {
  const int fore = attribute & 0x0F;
  const int back = (attribute >> 4) & 0x07;  // the blink bit shows nothing
  if (fore == fore_ && back == back_) return;
  if (!codes.sixteen_colors || fore_ < 0 || back_ < 0) {
    // Not known yet, or an 8-colour terminal, whose bright foregrounds need a reset and bold: the whole attribute.
    if (codes.sixteen_colors) {
      out += JoinedColours(codes.foreground[PcToAnsiColor(fore)], codes.background[PcToAnsiColor(back)]);
    } else {
      out += AttributeCodes(codes, static_cast<uint8_t>(back << 4 | fore));
    }
  } else if (fore != fore_ && back != back_) {
    out += JoinedColours(codes.foreground[PcToAnsiColor(fore)], codes.background[PcToAnsiColor(back)]);
  } else if (fore != fore_) {
    out += codes.foreground[PcToAnsiColor(fore)];
  } else {
    out += codes.background[PcToAnsiColor(back)];
  }
  fore_ = fore;
  back_ = back;
}

void PageRenderer::Advance(int count) {
  column_ += count;
  if (column_ >= terminal_columns_) {
    column_ = terminal_columns_ - 1;
    pending_wrap_ = true;
  }
}

void PageRenderer::DrawCell(std::string& out, const TerminalCodes& codes, const uint8_t* cell) {
  // Most cells take the colours in force.
  if ((cell[1] & 0x0F) != fore_ || ((cell[1] >> 4) & 0x07) != back_) SetColours(out, codes, cell[1]);
  if (pending_wrap_) {  // chosen as the move to the next row's start
    ++row_;
    column_ = 0;
    pending_wrap_ = false;
  }
  AppendGlyph(out, cell[0]);
  Advance(1);
}

void PageRenderer::MoveTo(std::string& out, const TerminalCodes& codes, int row, int column) {
  Take(out, codes, Plan(codes, row, column, false));
  row_ = row;
  column_ = column;
  pending_wrap_ = false;
}

bool PageRenderer::CheaperToWrite(const uint8_t* cells, int row, int first, int last, size_t limit) const {
  if (fore_ < 0 || back_ < 0) return false;
  size_t bytes = 0;
  for (int column = first; column <= last; ++column) {
    const uint8_t* cell = Cell(cells, row, column);
    if (((cell[1] >> 4) & 0x07) != back_ || (cell[1] & 0x0F) != fore_) return false;
    bytes += GlyphBytes(cell[0]);
    if (bytes >= limit) return false;
  }
  return true;
}

bool PageRenderer::DrawRun(std::string& out, const TerminalCodes& codes, const uint8_t* cells, int row, int first,
                           int last, int top, int left) {
  const bool rows_end_at_page = left + kColumns == terminal_columns_;
  int column = first;
  while (column <= last) {
    const uint8_t* cell = Cell(cells, row, column);
    int end = column;  // the run of the same glyph in the same colours
    while (end < last && SameBytes(Cell(cells, row, end + 1), cell)) ++end;
    const int count = end - column + 1;
    const size_t glyph = GlyphBytes(cell[0]);
    // One glyph no erase can undercut (a repeat needs two): most cells of a text.
    if (count == 1 && glyph <= cheapest_erase_) {
      DrawCell(out, codes, cell);
      ++column;
      continue;
    }
    // An erase cannot start where the cursor waits to wrap: it would take the last column of the row above.
    const bool blank = Blank(cell[0]) && codes.erase_in_colour && !pending_wrap_;

    enum class Way { kWrite, kRepeat, kEraseCharacters, kEraseLine } way = Way::kWrite;
    size_t best = glyph * static_cast<size_t>(count);
    // A repeat that ends on the column before the terminal's last leaves some emulators (libvterm 0.1) waiting
    // to wrap: there the last glyph of the run is written on its own.
    const int repeat_end = left + end - 1 == terminal_columns_ - 2 ? end - 1 : end;
    const int repeated = repeat_end - column + 1;
    // Only a one-byte glyph is repeated: many terminals that take the sequence (and the xterm entries they use)
    // repeat ASCII alone, so a frame line of "═" repeated would come out one glyph long there.
    if (repeated >= 2 && codes.repeat_last && glyph == 1) {
      const size_t cost = glyph * static_cast<size_t>(1 + count - repeated) + codes.repeat_last.Length(repeated - 1);
      if (cost < best) {
        best = cost;
        way = Way::kRepeat;
      }
    }
    if (blank && codes.erase_characters) {
      // The cursor stays where the erase began: the rest of the run needs a move.
      size_t cost = codes.erase_characters.Length(count);
      if (end < last && cost < best) cost += Plan(codes, top + row - 1, left + end, false).cost;
      if (cost < best) {
        best = cost;
        way = Way::kEraseCharacters;
      }
    }
    if (blank && rows_end_at_page && !codes.erase_line_end.empty() && codes.erase_line_end.size() < best) {
      bool blank_to_end = true;
      for (int c = column; c <= kColumns && blank_to_end; ++c) {
        const uint8_t* other = Cell(cells, row, c);
        blank_to_end = Blank(other[0]) && (other[1] & 0x7F) == (cell[1] & 0x7F);
      }
      if (blank_to_end) way = Way::kEraseLine;
    }

    switch (way) {
      case Way::kWrite:
        for (int c = column; c <= end; ++c) DrawCell(out, codes, Cell(cells, row, c));
        break;
      case Way::kRepeat:
        DrawCell(out, codes, cell);
        codes.repeat_last.AppendTo(out, repeated - 1);
        Advance(repeated - 1);
        if (repeat_end < end) DrawCell(out, codes, cell);
        break;
      case Way::kEraseCharacters:
        SetColours(out, codes, cell[1]);
        codes.erase_characters.AppendTo(out, count);
        if (end < last) MoveTo(out, codes, top + row - 1, left + end);
        break;
      case Way::kEraseLine:
        SetColours(out, codes, cell[1]);
        out += codes.erase_line_end;
        return false;
    }
    column = end + 1;
  }
  return true;
}

void PageRenderer::Draw(std::string& out, const TerminalCodes& codes, const uint8_t* cells,
                        const std::vector<CellRun>& runs, int top, int left, int terminal_columns) {
  DrawAtMost(out, codes, cells, runs, top, left, terminal_columns, SIZE_MAX);
}

bool PageRenderer::DrawAtMost(std::string& out, const TerminalCodes& codes, const uint8_t* cells,
                              const std::vector<CellRun>& runs, int top, int left, int terminal_columns, size_t most) {
  const size_t start = out.size();
  terminal_columns_ = terminal_columns > 0 ? terminal_columns : 2 * left + kColumns;
  cheapest_erase_ = SIZE_MAX;
  if (codes.erase_in_colour && codes.erase_characters) cheapest_erase_ = codes.erase_characters.Length(1);
  if (codes.erase_in_colour && !codes.erase_line_end.empty() && left + kColumns == terminal_columns_)
    cheapest_erase_ = std::min(cheapest_erase_, codes.erase_line_end.size());
  const bool erases = codes.erase_characters && codes.erase_in_colour;
  int erased_row = 0;  // a row whose end an erase has taken: its later runs are drawn already
  for (size_t i = 0; i < runs.size(); ++i) {
    const CellRun& run = runs[i];
    if (run.row == erased_row) continue;
    int last = run.last;
    // Unchanged cells between two runs that hold the glyph both runs end and start with go into one erase or
    // one repeat with them: one sequence instead of two and a move.
    while (i + 1 < runs.size() && runs[i + 1].row == run.row) {
      const uint8_t* end_cell = Cell(cells, run.row, last);
      const int next = runs[i + 1].first;
      const bool joinable = (Blank(end_cell[0]) && erases) || (codes.repeat_last && end_cell[0] < 0x80);
      bool same = joinable;
      for (int c = last + 1; c <= next && same; ++c) same = SameBytes(Cell(cells, run.row, c), end_cell);
      if (!same) break;
      last = runs[++i].last;
    }
    const int row = top + run.row - 1;
    const int column = left + run.first - 1;
    // A pending wrap may serve as the move: the run then starts with a glyph, never with an erase.
    const Move move = Plan(codes, row, column, true);
    // The cells between two runs of a row are unchanged: writing them again moves the cursor for less.
    const int at = column_ - left + 1;  // the cursor's page column
    if (row_ == row && !pending_wrap_ && at >= 1 && at < run.first &&
        CheaperToWrite(cells, run.row, at, run.first - 1, move.cost)) {
      for (int c = at; c < run.first; ++c) DrawCell(out, codes, Cell(cells, run.row, c));
    } else {
      Take(out, codes, move);
    }
    if (!DrawRun(out, codes, cells, run.row, run.first, last, top, left)) erased_row = run.row;
    if (out.size() - start > most) return false;
  }
  return true;
}

bool PageRenderer::AppendRegionScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll, int top,
                                      int terminal_rows) {
  if (!codes.scroll_region) return false;
  const int first = top + scroll.first - 1;
  const int last = top + scroll.last - 1;
  const int count = scroll.shift > 0 ? scroll.shift : -scroll.shift;
  // Within the region: up from its last row (indn, ind) or by deleting at its first (dl); down from its first row
  // (rin, ri) or by inserting there (il).
  const std::string& one_by_scroll = scroll.shift > 0 ? codes.scroll_up_one : codes.scroll_down_one;
  const TerminalString& many_by_scroll = scroll.shift > 0 ? codes.scroll_up : codes.scroll_down;
  const std::string& one_by_lines = scroll.shift > 0 ? codes.delete_line : codes.insert_line;
  const TerminalString& many_by_lines = scroll.shift > 0 ? codes.delete_lines : codes.insert_lines;
  const size_t by_scroll = StepsCost(one_by_scroll, many_by_scroll, count);
  const size_t by_lines = StepsCost(one_by_lines, many_by_lines, count);
  if (by_scroll >= kNoWay && by_lines >= kNoWay) return false;
  codes.scroll_region.AppendTo(out, first, last);
  // Where the cursor stands after setting the region is the terminal's own business.
  row_ = -1;
  column_ = -1;
  pending_wrap_ = false;
  const int scroll_row = scroll.shift > 0 ? last : first;
  const size_t scroll_cost = by_scroll + Plan(codes, scroll_row, 0, false).cost;
  if (scroll_cost <= by_lines + Plan(codes, first, 0, false).cost) {
    MoveTo(out, codes, scroll_row, 0);
    AppendSteps(out, one_by_scroll, many_by_scroll, count);
  } else {
    MoveTo(out, codes, first, 0);
    AppendSteps(out, one_by_lines, many_by_lines, count);
  }
  if (!codes.whole_screen_region.empty()) {
    out += codes.whole_screen_region;
  } else {
    codes.scroll_region.AppendTo(out, 0, terminal_rows - 1);
  }
  row_ = -1;
  column_ = -1;
  return true;
}

bool PageRenderer::AppendLineScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll, int top,
                                    int terminal_rows) {
  const int count = scroll.shift > 0 ? scroll.shift : -scroll.shift;
  if (StepsCost(codes.delete_line, codes.delete_lines, count) >= kNoWay ||
      StepsCost(codes.insert_line, codes.insert_lines, count) >= kNoWay) {
    return false;
  }
  const int first = top + scroll.first - 1;
  const int last = top + scroll.last - 1;
  const bool to_bottom = last == terminal_rows - 1;  // nothing below the region to put back
  // Rows deleted move the rows below them up and rows inserted push them down: the rows below the region go back
  // where they were. The cursor's column after either is the terminal's own business.
  const auto at_row = [&](int row, const std::string& one, const TerminalString& many) {
    MoveTo(out, codes, row, 0);
    AppendSteps(out, one, many, count);
    column_ = -1;
  };
  if (scroll.shift > 0) {
    at_row(first, codes.delete_line, codes.delete_lines);
    if (!to_bottom) at_row(last - count + 1, codes.insert_line, codes.insert_lines);
  } else {
    if (!to_bottom) at_row(last - count + 1, codes.delete_line, codes.delete_lines);
    at_row(first, codes.insert_line, codes.insert_lines);
  }
  return true;
}

bool PageRenderer::AppendScroll(std::string& out, const TerminalCodes& codes, const PageScroll& scroll,
                                const uint8_t* wanted, int top, int terminal_rows) {
  // The rows that come in are blanks in the colours in force where the terminal erases in colour: those of the
  // first cell coming in, when it is a blank.
  const int incoming = scroll.shift > 0 ? scroll.last - scroll.shift + 1 : scroll.first;
  const uint8_t* first_cell = Cell(wanted, incoming, 1);
  std::string colours;
  PageRenderer coloured = *this;
  if (codes.erase_in_colour && Blank(first_cell[0])) coloured.SetColours(colours, codes, first_cell[1]);
  PageRenderer by_region = coloured;
  PageRenderer by_lines = coloured;
  std::string region_bytes = colours;
  std::string line_bytes = colours;
  const bool region = by_region.AppendRegionScroll(region_bytes, codes, scroll, top, terminal_rows);
  const bool lines = by_lines.AppendLineScroll(line_bytes, codes, scroll, top, terminal_rows);
  if (!region && !lines) return false;
  const bool take_region = region && (!lines || region_bytes.size() <= line_bytes.size());
  out += take_region ? region_bytes : line_bytes;
  *this = take_region ? by_region : by_lines;
  return true;
}

void PageRenderer::Update(std::string& out, const TerminalCodes& codes, const uint8_t* shown, const uint8_t* wanted,
                          int top, int left, int terminal_columns, int terminal_rows, Pricing pricing) {
  const int columns = terminal_columns > 0 ? terminal_columns : 2 * left + kColumns;
  const int rows = terminal_rows > 0 ? terminal_rows : 2 * top + kRows;
  const std::vector<CellRun> runs = ChangedRuns(shown, wanted);
  if (runs.empty()) {
    terminal_columns_ = columns;
    return;
  }
  // Moved rows take the whole width of the terminal with them: only where the page is as wide, so that no margin
  // beside it takes the colours of the rows that come in.
  std::vector<PageScroll> scrolls;
  if (left == 0 && columns == kColumns) scrolls = LikelyScrolls(shown, wanted);
  // Drawing alone is the way unless a move of rows comes to fewer bytes. The moves are weighed first: where one
  // pays, it is far cheaper than drawing alone. Cut short, each way stops as soon as it costs as much as the best
  // so far; whole, each is drawn to its end and then compared, which chooses the same.
  const bool cut_short = pricing == Pricing::kCutShort;
  const PageRenderer before = *this;
  PageRenderer best;
  std::string best_bytes;
  bool moved = false;  // best_bytes holds the cheapest move of rows so far
  for (const PageScroll& scroll : scrolls) {
    PageRenderer trial = before;
    std::string bytes;
    if (!trial.AppendScroll(bytes, codes, scroll, wanted, top, rows)) break;
    if (moved && bytes.size() >= best_bytes.size()) continue;
    const int fill =
        codes.erase_in_colour && trial.fore_ >= 0 && trial.back_ >= 0 ? trial.back_ << 4 | trial.fore_ : -1;
    const auto scrolled = ScrolledPage(shown, wanted, scroll, fill);
    const size_t most = cut_short && moved ? best_bytes.size() - 1 - bytes.size() : SIZE_MAX;
    if (!trial.DrawAtMost(bytes, codes, wanted, ChangedRuns(scrolled.data(), wanted), top, left, columns, most) ||
        (moved && bytes.size() >= best_bytes.size())) {
      continue;
    }
    best_bytes = std::move(bytes);
    best = trial;
    moved = true;
  }
  // Drawing alone wins ties.
  const size_t start = out.size();
  if (DrawAtMost(out, codes, wanted, runs, top, left, columns, cut_short && moved ? best_bytes.size() : SIZE_MAX) &&
      (!moved || out.size() - start <= best_bytes.size())) {
    return;
  }
  out.resize(start);
  out += best_bytes;
  *this = best;
}

void AppendSizeNotice(std::string& out, const TerminalCodes& codes, int columns, int rows,
                      const std::string& exit_hint) {
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows, exit_hint);
  const int count = static_cast<int>(lines.size());
  const int top = rows > count ? (rows - count) / 2 : 0;
  for (int i = 0; i < count && top + i < rows; ++i) {
    const size_t width = columns > 0 ? static_cast<size_t>(columns) : 0;
    const std::string line = Utf8Prefix(lines[static_cast<size_t>(i)], width);
    const int length = static_cast<int>(Utf8Length(line));
    out += codes.move_to(top + i, columns > length ? (columns - length) / 2 : 0);
    out += line;
  }
}

std::string NormalScreenText(const TerminalCodes& codes, const uint8_t* cells, int rows) {
  std::string out;
  for (int row = 1; row <= rows && row <= kRows; ++row) {
    const int last = PrintedColumns(cells, row);
    int attribute = -1;
    for (int column = 1; column <= last; ++column) {
      const uint8_t* cell = Cell(cells, row, column);
      if ((cell[1] & 0x7F) != attribute) {
        attribute = cell[1] & 0x7F;
        out += AttributeCodes(codes, static_cast<uint8_t>(attribute));
      }
      AppendGlyph(out, cell[0]);
    }
    if (attribute >= 0) out += codes.reset_attributes;
    out += "\r\n";
  }
  return out;
}

}  // namespace kit
