#pragma once
// The real display: the 80x25 page drawn on the terminal, in full-screen mode.

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>

#include "devices/display.h"
#include "posix/page_renderer.h"
#include "posix/signal_watch.h"
#include "posix/terminal_codes.h"

namespace kit {

/// Draws pages on the terminal of `in_fd` (its settings) and `out_fd` (its output).
class TerminalDisplay : public Display {
 public:
  /// A display driving the terminal with `codes`. With `signals`, a write waiting for a terminal that takes no
  /// output ends when the program is asked to end (`out_fd` should then be non-blocking).
  TerminalDisplay(int in_fd, int out_fd, TerminalCodes codes, SignalWatch* signals = nullptr);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Enter() override;
  void Leave() override;
  bool TallScreen() const override { return tall_; }
  void Present(const uint8_t* cells, CursorState cursor) override;
  void PrintOnNormalScreen(const uint8_t* cells, CursorState cursor) override;

  /// The terminal changed its size: reads the size again and draws the page (or the notice) afresh.
  void Resized();
  /// True while the terminal is too small and the notice stands instead of the page.
  bool ShowsNotice() const { return entered_ && too_small_; }
  /// Rings the terminal bell with the next update (only in full-screen mode).
  void RingBell();
  /// The size notice's second line: how to leave the program while the terminal is too small.
  void SetSizeNoticeHint(std::string hint) { notice_hint_ = std::move(hint); }
  /// Before a stop: gives the terminal back as found, to be taken again by Resume.
  void Suspend();
  /// After a stop (ours or anyone's): raw mode and full-screen mode again, and the whole page drawn afresh.
  void Resume();

 private:
  void ReadSize();
  void Draw();
  void Send(const std::string& bytes);
  void TakeTerminal();
  void GiveTerminalBack();
  std::string GiveBackBytes() const;

  int in_fd_;
  int out_fd_;
  TerminalCodes codes_;
  SignalWatch* signals_;
  std::string notice_hint_;
  std::string unsent_;  // taking the terminal, sent with the first frame: one write for both
  std::string out_;     // the bytes of the update being drawn
  termios saved_{};
  bool entered_ = false;
  bool suspended_ = false;  // given back for a stop, to be taken again
  bool cut_short_ = false;  // a write stopped in the middle of a sequence
  bool tall_ = false;
  int columns_ = 80;
  int rows_ = 25;
  bool too_small_ = false;
  bool full_redraw_ = true;
  bool bell_pending_ = false;
  bool cursor_shown_ = false;
  bool shape_sent_ = false;
  PageRenderer renderer_;
  std::array<uint8_t, kScreenBytes> shown_{};   // what the terminal shows now
  std::array<uint8_t, kScreenBytes> wanted_{};  // what it is to show
  CursorState wanted_cursor_;
};

}  // namespace kit
