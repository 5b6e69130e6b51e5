#include "replay_terminal.h"

#include <vterm.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace kit::bench {
namespace {

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

struct ReplayTerminal::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  bool cursor_visible = true;
  VTermScreenCallbacks callbacks{};

  Emulator(int columns, int rows) {
    vt = vterm_new(rows, columns);
    if (vt == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    state = vterm_obtain_state(vt);
    callbacks.settermprop = &Emulator::SetProperty;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  static int SetProperty(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursor_visible = value->boolean != 0;
    return 1;
  }

  int PcColor(const VTermColor& color, bool foreground) const {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return e2e::kDefaultColor;
    if (VTERM_COLOR_IS_INDEXED(&color)) return e2e::PcColorFromAnsi(color.indexed.idx);
    for (int index = 0; index < 16; ++index) {
      VTermColor entry;
      vterm_state_get_palette_color(state, index, &entry);
      vterm_state_convert_color_to_rgb(state, &entry);
      if (entry.rgb.red == color.rgb.red && entry.rgb.green == color.rgb.green && entry.rgb.blue == color.rgb.blue) {
        return e2e::PcColorFromAnsi(index);
      }
    }
    return e2e::kOtherColor;
  }
};

ReplayTerminal::ReplayTerminal(int columns, int rows) : emulator_(std::make_unique<Emulator>(columns, rows)) {}

ReplayTerminal::~ReplayTerminal() = default;

void ReplayTerminal::Feed(std::string_view bytes) { vterm_input_write(emulator_->vt, bytes.data(), bytes.size()); }

e2e::ScreenSnapshot ReplayTerminal::Screen() const {
  int rows = 0, columns = 0;
  vterm_get_size(emulator_->vt, &rows, &columns);
  e2e::ScreenSnapshot snapshot(columns, rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      VTermScreenCell raw;
      vterm_screen_get_cell(emulator_->screen, VTermPos{row, column}, &raw);
      e2e::Cell& cell = snapshot.At(column + 1, row + 1);
      if (raw.chars[0] == static_cast<uint32_t>(-1)) {
        cell.glyph.clear();
      } else if (raw.chars[0] != 0) {
        cell.glyph.clear();
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) AppendUtf8(cell.glyph, raw.chars[i]);
      }
      cell.fore = emulator_->PcColor(raw.fg, true);
      cell.back = emulator_->PcColor(raw.bg, false);
      cell.bold = raw.attrs.bold != 0;
      cell.reverse = raw.attrs.reverse != 0;
      if (cell.reverse) std::swap(cell.fore, cell.back);
    }
  }
  return snapshot;
}

CursorLook ReplayTerminal::Cursor() const {
  VTermPos position;
  vterm_state_get_cursorpos(emulator_->state, &position);
  return {position.col + 1, position.row + 1, emulator_->cursor_visible};
}

Pen ReplayTerminal::PenInForce() const {
  VTermValue bold, reverse, fore, back;
  vterm_state_get_penattr(emulator_->state, VTERM_ATTR_BOLD, &bold);
  vterm_state_get_penattr(emulator_->state, VTERM_ATTR_REVERSE, &reverse);
  vterm_state_get_penattr(emulator_->state, VTERM_ATTR_FOREGROUND, &fore);
  vterm_state_get_penattr(emulator_->state, VTERM_ATTR_BACKGROUND, &back);
  // Bold or reverse in force: what a colour change alone would give is not plain, so nothing is known.
  if (bold.boolean || reverse.boolean) return {};
  Pen pen{emulator_->PcColor(fore.color, true), emulator_->PcColor(back.color, false)};
  if (pen.fore == e2e::kOtherColor) pen.fore = kUnknownColor;
  if (pen.back == e2e::kOtherColor) pen.back = kUnknownColor;
  return pen;
}

std::string ReplayDifference(std::string_view history, std::string_view bytes, const e2e::ScreenSnapshot& after,
                             const CursorLook& cursor_after) {
  ReplayTerminal terminal(after.columns(), after.rows());
  terminal.Feed(history);
  terminal.Feed(bytes);
  const e2e::ScreenSnapshot screen = terminal.Screen();
  std::ostringstream out;
  int shown = 0;
  for (int row = 1; row <= after.rows(); ++row) {
    for (int column = 1; column <= after.columns(); ++column) {
      const e2e::Cell& want = after.At(column, row);
      const e2e::Cell& got = screen.At(column, row);
      if (want.glyph == got.glyph && want.fore == got.fore && want.back == got.back) continue;
      if (shown++ < 5) {
        out << "(" << column << "," << row << ") is " << e2e::Describe(got) << ", wanted " << e2e::Describe(want)
            << "; ";
      }
    }
  }
  if (shown > 5) out << shown << " cells differ; ";
  const CursorLook cursor = terminal.Cursor();
  if (cursor.visible != cursor_after.visible) out << "cursor " << (cursor.visible ? "shows" : "hidden") << "; ";
  if (cursor_after.visible && (cursor.column != cursor_after.column || cursor.row != cursor_after.row)) {
    out << "cursor at (" << cursor.column << "," << cursor.row << "), wanted (" << cursor_after.column << ","
        << cursor_after.row << "); ";
  }
  return out.str();
}

}  // namespace kit::bench
