#pragma once
// Saving a screen rectangle before a pop-up and putting it back afterwards.

#include <cstdint>
#include <vector>

#include "screen/console.h"

namespace kit {

/// A screen rectangle, 1-based and inclusive.
struct Rect {
  int x1, y1, x2, y2;
};

/// Bytes needed to save a rectangle: rows x columns x 2.
uint16_t RegionSize(int x1, int y1, int x2, int y2);
/// Bytes needed to save `rect`.
inline uint16_t RegionSize(Rect rect) { return RegionSize(rect.x1, rect.y1, rect.x2, rect.y2); }

/// A zeroed buffer of RegionSize bytes for `rect`; ends the program through the out-of-memory report when none
/// can be had.
std::vector<uint8_t> NewRegionBuffer(Rect rect);

/// Copies the rectangle's cells of the current page into `buffer` (RegionSize bytes), row by row.
void SaveRegion(Console& console, Rect rect, std::vector<uint8_t>& buffer);
/// Copies `buffer` back into the rectangle of the current page and shows that page.
void RestoreRegion(Console& console, Rect rect, const std::vector<uint8_t>& buffer);

}  // namespace kit
