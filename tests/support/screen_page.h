#pragma once
// Pages of cells built by hand, as the displays' tests hand them to Display::Present.

#include <cstdint>
#include <vector>

#include "devices/display.h"

namespace kit::testing {

/// A page of 80x25 cells, each a code page 866 code and its attribute byte.
using ScreenPage = std::vector<uint8_t>;

/// A page with `code` in `attribute` in every cell.
inline ScreenPage FilledPage(uint8_t attribute, uint8_t code = ' ') {
  ScreenPage page(kScreenBytes);
  for (int i = 0; i < kScreenBytes; i += 2) {
    page[static_cast<size_t>(i)] = code;
    page[static_cast<size_t>(i) + 1] = attribute;
  }
  return page;
}

/// Puts `code` at (column, row), 1-based, the cell's attribute kept.
inline void PutCode(ScreenPage& page, int column, int row, uint8_t code) {
  page[static_cast<size_t>((row - 1) * 80 + column - 1) * 2] = code;
}

/// Puts `code` in `attribute` at (column, row), 1-based.
inline void PutCell(ScreenPage& page, int column, int row, uint8_t code, uint8_t attribute) {
  PutCode(page, column, row, code);
  page[static_cast<size_t>((row - 1) * 80 + column - 1) * 2 + 1] = attribute;
}

}  // namespace kit::testing
