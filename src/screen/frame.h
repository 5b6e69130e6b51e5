#pragma once
// Framed windows: a double or single border, an optional shadow and a centred title.

#include <string_view>

#include "screen/console.h"

namespace kit {

/// The line a frame's border is drawn with.
enum class Border { kSingle, kDouble };

/// How a frame looks: its border, and whether it casts a shadow on the cells right of and below it.
struct FrameStyle {
  Border border = Border::kDouble;  ///< the border's line
  bool shadow = true;               ///< the shadow two columns right and one row down
};

/// A double border with a shadow: the pop-ups and dialogs.
inline constexpr FrameStyle kShadowedFrame{Border::kDouble, true};
/// A double border without a shadow: the main frames.
inline constexpr FrameStyle kFlatFrame{Border::kDouble, false};
/// A single border with a shadow: the question window.
inline constexpr FrameStyle kSingleShadowedFrame{Border::kSingle, true};
/// A single border without a shadow.
inline constexpr FrameStyle kSingleFlatFrame{Border::kSingle, false};

/// Draws a frame at (x1,y1)-(x2,y2) in the given colours and `style`. Leaves the interior as the active window,
/// blank, with the frame's colours current and the cursor at (1,1).
void DrawFrame(Console& console, int x1, int y1, int x2, int y2, int text_color, int back_color, FrameStyle style,
               std::string_view title);

}  // namespace kit
