#include "harness/vterm_screen.h"

#include <stdexcept>
#include <utility>

#include "base/cp866.h"

namespace kit::e2e {

TerminalPalette::TerminalPalette(VTermState* state) {
  for (int index = 0; index < 16; ++index) {
    vterm_state_get_palette_color(state, index, &rgb_[index]);
    vterm_state_convert_color_to_rgb(state, &rgb_[index]);
  }
}

int TerminalPalette::PcColorOf(const VTermColor& color, bool foreground) const {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return kDefaultColor;
  if (VTERM_COLOR_IS_INDEXED(&color)) return PcColorFromAnsi(color.indexed.idx);
  for (int index = 0; index < 16; ++index) {
    const VTermColor& entry = rgb_[index];
    if (entry.rgb.red == color.rgb.red && entry.rgb.green == color.rgb.green && entry.rgb.blue == color.rgb.blue) {
      return PcColorFromAnsi(index);
    }
  }
  return kOtherColor;
}

VTerm* NewEmulatedTerminal(int columns, int rows, const VTermScreenCallbacks* callbacks, void* user) {
  VTerm* vt = vterm_new(rows, columns);
  if (vt == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_set_callbacks(screen, callbacks, user);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  return vt;
}

ScreenSnapshot ReadScreen(VTerm* vt, VTermScreen* screen, VTermState* state) {
  int rows = 0, columns = 0;
  vterm_get_size(vt, &rows, &columns);
  ScreenSnapshot snapshot(columns, rows);
  const TerminalPalette palette(state);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      VTermScreenCell raw;
      vterm_screen_get_cell(screen, VTermPos{row, column}, &raw);
      Cell& cell = snapshot.At(column + 1, row + 1);
      if (raw.chars[0] == static_cast<uint32_t>(-1)) {
        cell.glyph.clear();
      } else if (raw.chars[0] != 0) {
        cell.glyph.clear();
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) AppendUtf8(cell.glyph, raw.chars[i]);
      }
      cell.fore = palette.PcColorOf(raw.fg, true);
      cell.back = palette.PcColorOf(raw.bg, false);
      cell.bold = raw.attrs.bold != 0;
      cell.reverse = raw.attrs.reverse != 0;
      if (cell.reverse) std::swap(cell.fore, cell.back);
    }
  }
  return snapshot;
}

}  // namespace kit::e2e
