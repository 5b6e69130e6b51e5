#include "posix/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/program_exit.h"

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

// Asks the terminal to make its window at least 80x25 (the standard window-size request; terminals that do not
// know it ignore it). A terminal that does resize reports it with SIGWINCH, and the page comes at once.
std::string ResizeRequest(int columns, int rows) {
  return "\x1b[8;" + std::to_string(std::max(rows, kPageRows)) + ";" + std::to_string(std::max(columns, kPageColumns)) +
         "t";
}

// Writes what a terminal takes within about a second; false when it took less than all of it.
bool WriteWithin(int fd, std::string_view bytes) {
  for (int waits = 0; !bytes.empty();) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits < 10) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
      ++waits;
    } else {
      return false;
    }
  }
  return true;
}

// CAN ends any control sequence a cut-short write left open, so that the terminal reads what follows afresh.
constexpr char kCancelSequence[] = "\x18";

}  // namespace

TerminalDisplay::TerminalDisplay(int in_fd, int out_fd, TerminalCodes codes, SignalWatch* signals)
    : in_fd_(in_fd), out_fd_(out_fd), codes_(std::move(codes)), signals_(signals) {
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
  std::string_view rest = bytes;
  const auto end_if_asked = [&] {
    if (signals_ == nullptr || SignalWatch::TerminationSignal() == 0) return;
    cut_short_ = cut_short_ || rest.size() != bytes.size();
    SignalWatch::ThrowIfTerminated();
  };
  while (!rest.empty()) {
    const ssize_t written = write(out_fd_, rest.data(), rest.size());
    if (written > 0) {
      rest.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) {
      end_if_asked();
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The terminal takes nothing for now (paused, or its reader busy): wait for it, or for a request to end.
      const int wake = signals_ != nullptr ? signals_->WakeFd() : -1;
      pollfd fds[2] = {{out_fd_, POLLOUT, 0}, {wake, POLLIN, 0}};
      const int ready = poll(fds, wake >= 0 ? 2 : 1, signals_ != nullptr ? -1 : 1000);
      if (ready > 0 && (fds[1].revents & POLLIN) != 0) signals_->Drain();
      end_if_asked();
      if (ready != 0 || signals_ != nullptr) continue;
    }
    cut_short_ = cut_short_ || rest.size() != bytes.size();
    throw ProgramExit{kErrorConsole, "ошибка 10: вывод на терминал не удался"};
  }
}

std::string TerminalDisplay::GiveBackBytes() const {
  std::string out = cut_short_ ? kCancelSequence : "";
  out += codes_.reset_attributes;
  if (shape_sent_) out += codes_.default_cursor_shape;
  return out + codes_.show_cursor + codes_.leave_full_screen;
}

void TerminalDisplay::TakeTerminal() {
  const termios raw = RawMode(saved_);
  if (tcsetattr(in_fd_, TCSANOW, &raw) != 0) throw ProgramExit{kErrorConsole, "ошибка 10: нет доступа к терминалу"};
  entered_ = true;
  suspended_ = false;
  // What a crash gives back, ready beforehand: a crash handler may not build it.
  std::string crash_bytes = std::string(kCancelSequence) + codes_.reset_attributes;
  if (!codes_.underline_cursor.empty()) crash_bytes += codes_.default_cursor_shape;
  SignalWatch::ArmTerminalRestore(out_fd_, in_fd_, saved_, crash_bytes + codes_.show_cursor + codes_.leave_full_screen);
  ReadSize();
  full_redraw_ = true;
  cursor_shown_ = false;
  shape_sent_ = false;
  renderer_.Forget();
  unsent_ = codes_.enter_full_screen + codes_.hide_cursor;
}

void TerminalDisplay::GiveTerminalBack() {
  SignalWatch::DisarmTerminalRestore();
  const std::string out = std::exchange(unsent_, {}) + GiveBackBytes();
  shape_sent_ = false;
  cut_short_ = false;
  // The terminal may be gone already, or take no output. What it has not taken of the page is dropped then, so
  // that the way back reaches it: once it reads again, it sees only that.
  if (WriteWithin(out_fd_, out)) {
    tcsetattr(in_fd_, TCSAFLUSH, &saved_);
    return;
  }
  tcflush(out_fd_, TCOFLUSH);
  WriteWithin(out_fd_, kCancelSequence + out);
  tcflush(in_fd_, TCIFLUSH);
  tcsetattr(in_fd_, TCSANOW, &saved_);
}

void TerminalDisplay::Enter() {
  if (entered_) return;
  if (tcgetattr(in_fd_, &saved_) != 0) throw ProgramExit{kErrorConsole, "ошибка 10: нет доступа к терминалу"};
  TakeTerminal();
  if (columns_ < kPageColumns || rows_ < kPageRows) unsent_ += ResizeRequest(columns_, rows_);
}

void TerminalDisplay::Leave() {
  if (entered_) GiveTerminalBack();
  entered_ = false;
  suspended_ = false;
}

void TerminalDisplay::Suspend() {
  if (!entered_) return;
  GiveTerminalBack();
  entered_ = false;
  suspended_ = true;
}

void TerminalDisplay::Resume() {
  if (!entered_ && !suspended_) return;
  TakeTerminal();
  Draw();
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
  // The same page again (the second byte of an extended key presents it once more): the terminal shows it already.
  const bool same_cursor = cursor.visible == wanted_cursor_.visible && cursor.row == wanted_cursor_.row &&
                           cursor.column == wanted_cursor_.column;
  if (entered_ && !full_redraw_ && !bell_pending_ && unsent_.empty() && same_cursor &&
      std::memcmp(wanted_.data(), cells, kScreenBytes) == 0) {
    return;
  }
  std::memcpy(wanted_.data(), cells, kScreenBytes);
  wanted_cursor_ = cursor;
  if (entered_) Draw();
}

void TerminalDisplay::Draw() {
  // One buffer for every update, so that an update's bytes are not gathered in a string grown afresh each time.
  std::string& out = out_;
  out.assign(unsent_);
  unsent_.clear();
  if (bell_pending_) out += codes_.bell;
  bell_pending_ = false;

  const bool fits = columns_ >= kPageColumns && rows_ >= kPageRows;
  if (!fits) {
    // The notice is drawn once per size; the page waits in wanted_ until it fits.
    if (full_redraw_ || !too_small_) {
      out += codes_.reset_attributes + codes_.hide_cursor + codes_.clear;
      AppendSizeNotice(out, codes_, columns_, rows_, notice_hint_);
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
    renderer_.Forget();
    out += codes_.reset_attributes;
    if (columns_ == kPageColumns && rows_ == kPageRows && codes_.erase_in_colour) {
      // The page fills the terminal: clearing it in the commonest colours of its blanks leaves only the rest to draw.
      const uint8_t attribute = CommonBlankAttribute(wanted_.data());
      renderer_.SetColours(out, codes_, attribute);
      out += codes_.clear;
      renderer_.CursorHome();
      for (size_t i = 0; i < shown_.size(); i += 2) {
        shown_[i] = ' ';
        shown_[i + 1] = attribute;
      }
      renderer_.Draw(out, codes_, wanted_.data(), ChangedRuns(shown_.data(), wanted_.data()), top, left, columns_);
    } else {
      // Around the page the terminal is black: clearing with a black background paints it so.
      out += codes_.background[0] + codes_.clear;
      renderer_.CursorHome();
      renderer_.Draw(out, codes_, wanted_.data(), AllRuns(), top, left, columns_);
    }
  } else {
    renderer_.Update(out, codes_, shown_.data(), wanted_.data(), top, left, columns_, rows_);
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
    // Drawing moves the terminal's cursor; put it back where the page has it (nothing when writing left it there).
    renderer_.MoveTo(out, codes_, top + cursor.row - 1, left + cursor.column - 1);
    if (!cursor_shown_) out += codes_.show_cursor;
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
