#include "floor_bytes.h"

#include <string>

namespace kit::bench {

using e2e::Cell;
using e2e::kDefaultColor;
namespace {

constexpr int kVisibilityBytes = 6;  // CSI ?25h or CSI ?25l

int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

// The ANSI colour number (0..15) of PC colour `pc`: the PC has blue at 1 and red at 4.
int AnsiColor(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1); }

// The length of the SGR parameter that selects `color` for the foreground or background.
int ParameterBytes(int color, bool foreground) {
  if (color == kDefaultColor) return 2;   // 39 / 49
  if (color < 0 || color > 15) return 7;  // 38;5;NNN or 48;5;NNN
  const int ansi = AnsiColor(color);
  if (ansi < 8) return 2;     // 30..37 / 40..47
  return foreground ? 2 : 3;  // 90..97 / 100..107
}

bool Blank(const Cell& cell) { return cell.glyph == " "; }

}  // namespace

std::vector<ChangedSpan> ChangedSpans(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after) {
  std::vector<ChangedSpan> spans;
  const auto differs = [&](int column, int row) {
    const Cell& a = before.At(column, row);
    const Cell& b = after.At(column, row);
    return a.glyph != b.glyph || a.fore != b.fore || a.back != b.back;
  };
  for (int row = 1; row <= after.rows(); ++row) {
    int column = 1;
    while (column <= after.columns()) {
      if (!differs(column, row)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= after.columns() && differs(column, row)) ++column;
      spans.push_back({row, first, column - 1});
    }
  }
  return spans;
}

int SgrBytes(int fore_now, int back_now, int fore_wanted, int back_wanted) {
  int parameters = 0;
  int bytes = 0;
  if (fore_wanted != kUnknownColor && fore_wanted != fore_now) {
    ++parameters;
    bytes += ParameterBytes(fore_wanted, true);
  }
  if (back_wanted != back_now) {
    ++parameters;
    bytes += ParameterBytes(back_wanted, false);
  }
  if (parameters == 0) return 0;
  return 2 + bytes + (parameters - 1) + 1;  // ESC [ params (; between) m
}

int CursorMoveBytes(int column, int row) { return 2 + Digits(row) + 1 + Digits(column) + 1; }

uint64_t FloorBytes(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after,
                    const CursorLook& cursor_before, const CursorLook& cursor_after) {
  if (before.columns() != after.columns() || before.rows() != after.rows()) return 0;
  uint64_t bytes = 0;
  int fore = kUnknownColor;
  int back = kUnknownColor;
  int at_column = cursor_before.column;
  int at_row = cursor_before.row;
  for (const ChangedSpan& span : ChangedSpans(before, after)) {
    bytes += static_cast<uint64_t>(CursorMoveBytes(span.first, span.row));
    for (int column = span.first; column <= span.last; ++column) {
      const Cell& cell = after.At(column, span.row);
      int fore_wanted = Blank(cell) ? kUnknownColor : cell.fore;
      if (fore_wanted == kUnknownColor && cell.back != back) {
        // A blank that needs an SGR anyway takes the foreground of the next glyph along: ";97" costs less
        // than an SGR of its own later.
        for (int next = column + 1; next <= span.last; ++next) {
          const Cell& ahead = after.At(next, span.row);
          if (Blank(ahead)) continue;
          if (ahead.fore != fore) fore_wanted = ahead.fore;
          break;
        }
      }
      bytes += static_cast<uint64_t>(SgrBytes(fore, back, fore_wanted, cell.back));
      if (fore_wanted != kUnknownColor) fore = fore_wanted;
      back = cell.back;
      bytes += cell.glyph.size();
    }
    at_column = span.last + 1;
    at_row = span.row;
  }
  if (cursor_after.visible && (at_column != cursor_after.column || at_row != cursor_after.row)) {
    bytes += static_cast<uint64_t>(CursorMoveBytes(cursor_after.column, cursor_after.row));
  }
  if (cursor_after.visible != cursor_before.visible) bytes += kVisibilityBytes;
  return bytes;
}

}  // namespace kit::bench
