#include "platform/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "base/program_exit.h"
#include "platform/write_all.h"

namespace kit {
namespace {

constexpr int kPageColumns = 80;
constexpr int kPageRows = 25;

termios RawMode(termios mode) {
  // Every key as bytes: no echo, no line editing, Ctrl+C and Ctrl+S as plain bytes, 8 clean bits.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

TerminalDisplay::TerminalDisplay(int in_fd, int out_fd, TerminalCodes codes)
    : in_fd_(in_fd), out_fd_(out_fd), codes_(std::move(codes)) {
  ReadSize();
  tall_ = rows_ > kPageRows;
}

TerminalDisplay::~TerminalDisplay() { Leave(); }

void TerminalDisplay::ReadSize() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  }
}

void TerminalDisplay::Send(const std::string& bytes) {
  if (!WriteAll(out_fd_, bytes)) throw ProgramExit{kErrorConsole, "ошибка 10: вывод на терминал не удался"};
}

void TerminalDisplay::Enter() {
  if (entered_) return;
  if (tcgetattr(in_fd_, &saved_) != 0) throw ProgramExit{kErrorConsole, "ошибка 10: нет доступа к терминалу"};
  const termios raw = RawMode(saved_);
  if (tcsetattr(in_fd_, TCSANOW, &raw) != 0) throw ProgramExit{kErrorConsole, "ошибка 10: нет доступа к терминалу"};
  entered_ = true;
  ReadSize();
  full_redraw_ = true;
  cursor_shown_ = false;
  renderer_.Forget();
  Send(codes_.enter_full_screen + codes_.hide_cursor);
}

void TerminalDisplay::Leave() {
  if (!entered_) return;
  entered_ = false;
  std::string out = codes_.reset_attributes;
  if (shape_sent_) out += codes_.default_cursor_shape;
  out += codes_.show_cursor + codes_.leave_full_screen;
  shape_sent_ = false;
  // The terminal may be gone already; what can be given back still is.
  WriteAll(out_fd_, out);
  tcsetattr(in_fd_, TCSAFLUSH, &saved_);
}

void TerminalDisplay::RingBell() {
  if (entered_) bell_pending_ = true;
}

void TerminalDisplay::Resized() {
  ReadSize();
  full_redraw_ = true;
  if (entered_) Draw();
}

void TerminalDisplay::Present(const uint8_t* cells, CursorState cursor) {
  std::memcpy(wanted_.data(), cells, kScreenBytes);
  wanted_cursor_ = cursor;
  if (entered_) Draw();
}

void TerminalDisplay::Draw() {
  std::string out;
  if (bell_pending_) out += codes_.bell;
  bell_pending_ = false;

  const bool fits = columns_ >= kPageColumns && rows_ >= kPageRows;
  if (!fits) {
    // The notice is drawn once per size; the page waits in wanted_ until it fits.
    if (full_redraw_ || !too_small_) {
      out += codes_.reset_attributes + codes_.hide_cursor + codes_.clear;
      AppendSizeNotice(out, codes_, columns_, rows_);
      cursor_shown_ = false;
      renderer_.Forget();
    }
    too_small_ = true;
    full_redraw_ = false;
    if (!out.empty()) Send(out);
    return;
  }

  const int top = (rows_ - kPageRows) / 2;
  const int left = (columns_ - kPageColumns) / 2;
  if (full_redraw_ || too_small_) {
    // Around the page the terminal is black: clearing with a black background paints it so.
    out += codes_.reset_attributes + codes_.background[0] + codes_.clear;
    renderer_.Forget();
    renderer_.Draw(out, codes_, wanted_.data(), AllRuns(), top, left);
  } else {
    renderer_.Draw(out, codes_, wanted_.data(), ChangedRuns(shown_.data(), wanted_.data()), top, left);
  }
  full_redraw_ = false;
  too_small_ = false;
  shown_ = wanted_;

  const CursorState& cursor = wanted_cursor_;
  const bool show = cursor.visible && cursor.column >= 1 && cursor.column <= kPageColumns && cursor.row >= 1 &&
                    cursor.row <= kPageRows;
  if (show) {
    if (!shape_sent_ && !codes_.underline_cursor.empty()) {
      out += codes_.underline_cursor;
      shape_sent_ = true;
    }
    // Drawing moves the terminal's cursor; put it back where the page has it.
    if (!out.empty() || !cursor_shown_ || cursor.row != cursor_row_ || cursor.column != cursor_column_) {
      out += codes_.move_to(top + cursor.row - 1, left + cursor.column - 1);
    }
    if (!cursor_shown_) out += codes_.show_cursor;
    cursor_row_ = cursor.row;
    cursor_column_ = cursor.column;
  } else if (cursor_shown_) {
    out += codes_.hide_cursor;
  }
  cursor_shown_ = show;
  if (!out.empty()) Send(out);
}

void TerminalDisplay::PrintOnNormalScreen(const uint8_t* cells, CursorState cursor) {
  if (entered_) return;
  Send(codes_.reset_attributes + codes_.clear + NormalScreenText(codes_, cells, cursor.row - 1) +
       codes_.reset_attributes);
}

}  // namespace kit
