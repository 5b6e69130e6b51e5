#pragma once
// The real display: the 80x25 page drawn on the terminal, in full-screen mode.

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>

#include "devices/display.h"
#include "platform/page_renderer.h"
#include "platform/terminal_codes.h"

namespace kit {

/// Draws pages on the terminal of `in_fd` (its settings) and `out_fd` (its output).
class TerminalDisplay : public Display {
 public:
  /// A display driving the terminal with `codes`.
  TerminalDisplay(int in_fd, int out_fd, TerminalCodes codes);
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

 private:
  void ReadSize();
  void Draw();
  void Send(const std::string& bytes);

  int in_fd_;
  int out_fd_;
  TerminalCodes codes_;
  termios saved_{};
  bool entered_ = false;
  bool tall_ = false;
  int columns_ = 80;
  int rows_ = 25;
  bool too_small_ = false;
  bool full_redraw_ = true;
  bool bell_pending_ = false;
  bool cursor_shown_ = false;
  int cursor_row_ = 0;  // where the shown cursor stands on the page
  int cursor_column_ = 0;
  bool shape_sent_ = false;
  PageRenderer renderer_;
  std::array<uint8_t, kScreenBytes> shown_{};   // what the terminal shows now
  std::array<uint8_t, kScreenBytes> wanted_{};  // what it is to show
  CursorState wanted_cursor_;
};

}  // namespace kit
