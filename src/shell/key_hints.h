#pragma once
// The key-hint line on row 25.

#include "screen/console.h"

namespace kit {

/// Draws the hints of `mode` 0..6 (catalog entry, catalog, list question, results, paged results, typed question,
/// title); other modes draw nothing. Leaves row 25 (row 1 for mode 0) as the window.
void ShowKeyHints(Console& console, int mode);

}  // namespace kit
