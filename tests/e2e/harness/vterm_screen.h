#pragma once
// Reading libvterm's screen back as the harness's snapshot: glyphs as UTF-8, colours as PC colour numbers.

#include <vterm.h>

#include "harness/screen_snapshot.h"

namespace kit::e2e {

/// The terminal's 16-colour palette as RGB, read once so that a whole screen can be matched against it.
class TerminalPalette {
 public:
  /// Reads `state`'s palette.
  explicit TerminalPalette(VTermState* state);
  /// The PC colour (0..15) that `color` shows; kDefaultColor for the terminal's own default, kOtherColor for any
  /// other.
  int PcColorOf(const VTermColor& color, bool foreground) const;

 private:
  VTermColor rgb_[16];
};

/// A new emulated terminal as the harness and the benchmark use it: `columns` x `rows`, UTF-8, the alternate
/// screen on, `callbacks` (called with `user`) in place before the reset that starts it. Throws on failure.
VTerm* NewEmulatedTerminal(int columns, int rows, const VTermScreenCallbacks* callbacks, void* user);

/// Every cell of `vt`'s screen, reverse video already turned into its colours.
ScreenSnapshot ReadScreen(VTerm* vt, VTermScreen* screen, VTermState* state);

}  // namespace kit::e2e
