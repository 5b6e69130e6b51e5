#pragma once
// The key-hint line on row 25.

#include <string_view>

#include "base/cp866.h"
#include "screen/console.h"

namespace kit {

/// Draws the hints of `mode` 0..6 (catalog entry, catalog, list question, results, paged results, typed question,
/// title); other modes draw nothing. Leaves row 25 (row 1 for mode 0) as the window.
void ShowKeyHints(Console& console, int mode);

/// The bottom text of the pop-ups that any key closes.
inline constexpr std::string_view kPressAnyKeyText = " Для продолжения нажмите на любую клавишу "_cp;

/// Clears row 25 to light grey and writes `text` there in black from column 1, in place of the hints.
void ShowBottomText(Console& console, std::string_view text);

}  // namespace kit
