#pragma once
// Reading libvterm's screen back as the harness's snapshot: glyphs as UTF-8, colours as PC colour numbers.

#include <vterm.h>

#include "harness/screen_snapshot.h"

namespace kit::e2e {

/// The PC colour (0..15) that `color` shows, matched against the terminal's 16-colour palette; kDefaultColor
/// for the terminal's own default, kOtherColor for any other.
int PcColorOf(VTermState* state, const VTermColor& color, bool foreground);

/// Every cell of `vt`'s screen, reverse video already turned into its colours.
ScreenSnapshot ReadScreen(VTerm* vt, VTermScreen* screen, VTermState* state);

}  // namespace kit::e2e
