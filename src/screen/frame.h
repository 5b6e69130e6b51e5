#pragma once
// Framed windows: a double or single border, an optional shadow and a centred title.

#include <string_view>

#include "screen/console.h"

namespace kit {

/// Draws a frame at (x1,y1)-(x2,y2) in the given colours; shadow = 1 shades the cells right of and below it.
/// Leaves the interior as the active window, blank, with the frame's colours current and the cursor at (1,1).
void DrawFrame(Console& console, int x1, int y1, int x2, int y2, int text_color, int back_color, int double_border,
               int shadow, std::string_view title);

}  // namespace kit
