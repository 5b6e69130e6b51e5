#pragma once
// A terminal emulated by libvterm that the benchmark feeds by hand: to rebuild the screen a program left and to
// check that a string of bytes turns it into another.

#include <memory>
#include <string_view>

#include "floor_bytes.h"
#include "harness/screen_snapshot.h"

namespace kit::bench {

/// An xterm-like terminal of `columns` x `rows` (UTF-8, alternate screen), as the end-to-end harness emulates it.
class ReplayTerminal {
 public:
  /// A fresh terminal: blank screen, default colours, cursor shown at the top left.
  ReplayTerminal(int columns = 80, int rows = 25);
  ~ReplayTerminal();
  ReplayTerminal(const ReplayTerminal&) = delete;
  ReplayTerminal& operator=(const ReplayTerminal&) = delete;

  /// Emulates `bytes` as if a program had written them.
  void Feed(std::string_view bytes);
  /// The screen as it stands, in the harness's terms.
  e2e::ScreenSnapshot Screen() const;
  /// Where the cursor stands and whether it shows.
  CursorLook Cursor() const;
  /// The colours the next glyph would be written in (kUnknownColor for a side that is no PC colour).
  Pen PenInForce() const;

 private:
  struct Emulator;
  std::unique_ptr<Emulator> emulator_;
};

/// Empty when `bytes`, written after `history` on a fresh terminal, leaves `after` and `cursor_after` (the cursor's
/// cell only counts while it shows); otherwise what differs. `history` rebuilds the screen before.
std::string ReplayDifference(std::string_view history, std::string_view bytes, const e2e::ScreenSnapshot& after,
                             const CursorLook& cursor_after);

}  // namespace kit::bench
