#pragma once
// The title line (row 1) and the key-hint line (row 25).

#include "screen/console.h"

namespace kit {

/// line 0: row 25, line 1: row 1 becomes the window, background light grey, cleared; other values do nothing.
void ClearStatusLine(Console& console, int line);

}  // namespace kit
