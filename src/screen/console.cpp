#include "screen/console.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/program_exit.h"
#include "devices/normal_screen.h"

namespace kit {
namespace {

constexpr uint8_t kStartAttribute = kPlainAttribute;
constexpr int kBellHz = 750;
constexpr int kBellMs = 100;

}  // namespace

Console::Console(VideoMemory& video, Devices devices) : video_(video), devices_(devices) {}

void Console::Start() {
  devices_.display.Enter();
  full_screen_ = true;
  start_mode_ = devices_.display.TallScreen() ? 0x0103 : 0x0003;
  SetVideoMode(start_mode_ & 0xFF);
}

void Console::SetVideoMode(uint16_t /*mode*/) {
  // There is one text mode here; what the callers rely on is the clean start it gives.
  attribute_ = kStartAttribute;
  SetWindow(1, 1, kScreenColumns, kScreenRows);
  ClearWindow();
  cursor_visible_ = true;
}

void Console::RestoreVideoMode(uint16_t mode) {
  Present();
  devices_.display.Leave();
  full_screen_ = false;
  normal_screen_output_ = true;
  SetVideoMode(mode);
}

void Console::PrintExitScreen() {
  if (!normal_screen_output_) return;
  normal_screen_output_ = false;
  devices_.display.PrintOnNormalScreen(video_.Page(0), {x1_ + cursor_x_ - 1, y1_ + cursor_y_ - 1, true});
}

void Console::SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  cursor_x_ = 1;
  cursor_y_ = 1;
}

void Console::ClearWindow() {
  // The first row cell by cell, the others copied from it.
  const size_t row_bytes = static_cast<size_t>(x2_ - x1_ + 1) * 2;
  uint8_t* const first = video_.Page(0) + VideoMemory::Offset(0, x1_, y1_);
  for (size_t i = 0; i < row_bytes; i += 2) {
    first[i] = ' ';
    first[i + 1] = attribute_;
  }
  for (int row = y1_ + 1; row <= y2_; ++row) {
    std::memcpy(video_.Page(0) + VideoMemory::Offset(0, x1_, row), first, row_bytes);
  }
  cursor_x_ = 1;
  cursor_y_ = 1;
}

void Console::MoveCursor(int x, int y) {
  if (x < 1 || y < 1 || x > x2_ - x1_ + 1 || y > y2_ - y1_ + 1) return;
  cursor_x_ = x;
  cursor_y_ = y;
}

void Console::SetForeColor(int color) { attribute_ = static_cast<uint8_t>((attribute_ & 0xF0) | (color & 0x0F)); }

void Console::SetBackColor(int color) {
  attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((color & 0x07) << 4));
}

void Console::SetBright() { attribute_ |= 0x08; }

uint8_t* Console::CellAtCursor() {
  return video_.Page(0) + VideoMemory::Offset(0, x1_ + cursor_x_ - 1, y1_ + cursor_y_ - 1);
}

void Console::ScrollUp() {
  const auto width_bytes = static_cast<size_t>(x2_ - x1_ + 1) * 2;
  for (int row = y1_; row < y2_; ++row) {
    std::memmove(video_.Page(0) + VideoMemory::Offset(0, x1_, row),
                 video_.Page(0) + VideoMemory::Offset(0, x1_, row + 1), width_bytes);
  }
  for (int column = x1_; column <= x2_; ++column) {
    video_.Char(0, column, y2_) = ' ';
    video_.Attr(0, column, y2_) = attribute_;
  }
}

void Console::NewLine() {
  cursor_x_ = 1;
  if (cursor_y_ < y2_ - y1_ + 1) {
    ++cursor_y_;
  } else {
    ScrollUp();
  }
}

void Console::WriteChar(uint8_t ch) {
  switch (ch) {
    case 7:
      ToneOn(kBellHz);
      PauseMs(kBellMs);
      ToneOff();
      return;
    case 8:
      if (cursor_x_ > 1) --cursor_x_;
      return;
    case 10:
      if (cursor_y_ < y2_ - y1_ + 1) {
        ++cursor_y_;
      } else {
        ScrollUp();
      }
      return;
    case 13: cursor_x_ = 1; return;
    default: PutGlyph(ch); return;
  }
}

void Console::PutGlyph(uint8_t ch) {
  uint8_t* cell = CellAtCursor();
  cell[0] = ch;
  cell[1] = attribute_;
  if (++cursor_x_ > x2_ - x1_ + 1) NewLine();
}

void Console::WriteText(std::string_view text) {
  // As PutGlyph one by one, a line's worth at a time.
  const int width = x2_ - x1_ + 1;
  while (!text.empty()) {
    const size_t room = static_cast<size_t>(std::max(1, width - cursor_x_ + 1));
    const size_t count = std::min(room, text.size());
    uint8_t* cell = CellAtCursor();
    for (size_t i = 0; i < count; ++i, cell += 2) {
      cell[0] = static_cast<uint8_t>(text[i]);
      cell[1] = attribute_;
    }
    text.remove_prefix(count);
    cursor_x_ += static_cast<int>(count);
    if (cursor_x_ > width) NewLine();
  }
}

void Console::WriteNumber(long long value) { WriteText(std::to_string(value)); }

void Console::WriteLine(std::string_view text) {
  WriteText(text);
  NewLine();
}

void Console::PutCharAtCursor(uint8_t ch) { CellAtCursor()[0] = ch; }

void Console::SetCursorShape(CursorShape shape) {
  if (shape == CursorShape::kHidden || shape == CursorShape::kUnderline)
    cursor_visible_ = shape == CursorShape::kUnderline;
}

void Console::SetVideoPage(int page) {
  if (page >= 0 && page < VideoMemory::kPages) current_page_ = page;
}

void Console::Present() {
  if (!full_screen_) return;
  devices_.display.Present(video_.Page(current_page_), {x1_ + cursor_x_ - 1, y1_ + cursor_y_ - 1, cursor_visible_});
}

uint8_t Console::WaitKey() {
  Present();
  return Taken(devices_.keyboard.ReadKeyByte());
}

std::optional<uint8_t> Console::WaitKeyWithin(int milliseconds) {
  Present();
  const std::optional<uint8_t> key = devices_.keyboard.ReadKeyByteWithin(milliseconds);
  if (!key) return key;
  return Taken(*key);
}

uint8_t Console::Taken(uint8_t key) {
  const bool scan_code = after_prefix_;
  after_prefix_ = !scan_code && key == 0;
  if (!scan_code && key == 3 && break_enabled_) throw ProgramExit{kExitBreak, ""};
  return key;
}

uint8_t Console::WaitAnyKey() {
  const uint8_t key = WaitKey();
  if (after_prefix_) WaitKey();
  return key;
}

void Console::ToneOn(int hz) { devices_.speaker.ToneOn(hz); }

void Console::ToneOff() { devices_.speaker.ToneOff(); }

void Console::PauseMs(int ms) {
  Present();
  devices_.speaker.Pause(ms);
}

}  // namespace kit
