#pragma once
// The title line (row 1) and the key-hint line (row 25).

#include "screen/console.h"

namespace kit {

/// The two status rows of the screen.
enum class StatusRow : int {
  kBottom = 0,  ///< row 25, the key hints
  kTop = 1,     ///< row 1, the title line
};

/// The row becomes the window, background light grey, cleared; a value that names no row does nothing.
void ClearStatusLine(Console& console, StatusRow line);

}  // namespace kit
