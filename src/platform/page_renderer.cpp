#include "platform/page_renderer.h"

#include "base/cp866.h"
#include "devices/display.h"

namespace kit {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

const uint8_t* Cell(const uint8_t* cells, int row, int column) {
  return cells + ((row - 1) * kColumns + (column - 1)) * 2;
}

bool SameCell(const uint8_t* before, const uint8_t* after, int row, int column) {
  const uint8_t* a = Cell(before, row, column);
  const uint8_t* b = Cell(after, row, column);
  return a[0] == b[0] && a[1] == b[1];
}

size_t GlyphBytes(uint8_t code) {
  const char32_t glyph = code == 0 ? U' ' : Cp866Glyph(code);
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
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

std::vector<CellRun> ChangedRuns(const uint8_t* before, const uint8_t* after) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= kRows; ++row) {
    int column = 1;
    while (column <= kColumns) {
      if (SameCell(before, after, row, column)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= kColumns && !SameCell(before, after, row, column)) ++column;
      runs.push_back({row, first, column - 1});
    }
  }
  return runs;
}

std::vector<CellRun> AllRuns() {
  std::vector<CellRun> runs;
  for (int row = 1; row <= kRows; ++row) runs.push_back({row, 1, kColumns});
  return runs;
}

void AppendGlyph(std::string& out, uint8_t code) { AppendUtf8(out, code == 0 ? U' ' : Cp866Glyph(code)); }

void PageRenderer::DrawCell(std::string& out, const TerminalCodes& codes, const uint8_t* cell) {
  const int fore = cell[1] & 0x0F;
  const int back = (cell[1] >> 4) & 0x07;  // the blink bit shows nothing
  const bool fore_needed = fore != fore_;
  if (fore_ < 0 || back_ < 0 || (!codes.sixteen_colors && (fore_needed || back != back_))) {
    // Not known yet, or an 8-colour terminal, whose bright foregrounds need a reset and bold: the whole attribute.
    out += AttributeCodes(codes, static_cast<uint8_t>(back << 4 | fore));
    fore_ = fore;
    back_ = back;
  } else {
    if (fore_needed) {
      out += codes.foreground[PcToAnsiColor(fore)];
      fore_ = fore;
    }
    if (back != back_) {
      out += codes.background[PcToAnsiColor(back)];
      back_ = back;
    }
  }
  AppendGlyph(out, cell[0]);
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

void PageRenderer::Draw(std::string& out, const TerminalCodes& codes, const uint8_t* cells,
                        const std::vector<CellRun>& runs, int top, int left) {
  int row = 0;  // where the terminal's cursor stands after the last cell written, on the page
  int column = 0;
  for (const CellRun& run : runs) {
    const std::string move = codes.move_to(top + run.row - 1, left + run.first - 1);
    // The cells between two runs of a row are unchanged: writing them again moves the cursor for less.
    if (run.row == row && run.first > column && column <= kColumns &&
        CheaperToWrite(cells, row, column, run.first - 1, move.size())) {
      for (int c = column; c < run.first; ++c) DrawCell(out, codes, Cell(cells, row, c));
    } else {
      out += move;
    }
    for (int c = run.first; c <= run.last; ++c) DrawCell(out, codes, Cell(cells, run.row, c));
    row = run.row;
    column = run.last + 1;
  }
}

void AppendSizeNotice(std::string& out, const TerminalCodes& codes, int columns, int rows,
                      const std::string& exit_hint) {
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows, exit_hint);
  const int count = static_cast<int>(lines.size());
  const int top = rows > count ? (rows - count) / 2 : 0;
  for (int i = 0; i < count && top + i < rows; ++i) {
    const size_t width = columns > 0 ? static_cast<size_t>(columns) : 0;
    const std::string line = Utf8Prefix(lines[i], width);
    const int length = static_cast<int>(Utf8Length(line));
    out += codes.move_to(top + i, columns > length ? (columns - length) / 2 : 0);
    out += line;
  }
}

std::string NormalScreenText(const TerminalCodes& codes, const uint8_t* cells, int rows) {
  std::string out;
  for (int row = 1; row <= rows && row <= kRows; ++row) {
    int last = kColumns;
    while (last >= 1) {
      const uint8_t* cell = Cell(cells, row, last);
      const bool blank = cell[0] == ' ' || cell[0] == 0 || cell[0] == 0xFF;
      if (!blank || (cell[1] & 0x70) != 0) break;
      --last;
    }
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
