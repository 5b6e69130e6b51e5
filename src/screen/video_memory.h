#pragma once
// The colour text video memory: 8 pages of 0x1000 bytes, cells of character then attribute.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kit {

/// Columns of the text screen.
inline constexpr int kScreenColumns = 80;
/// Rows of the text screen.
inline constexpr int kScreenRows = 25;

/// The bytes of the video buffer, laid out as on the PC.
class VideoMemory {
 public:
  static constexpr int kPages = 8;           ///< pages 0..7
  static constexpr int kPageBytes = 0x1000;  ///< bytes of one page

  /// Byte offset of cell (column, row) of `page` in the buffer, all 1-based but the page.
  static constexpr int Offset(int page, int column, int row) {
    return page * kPageBytes + ((row - 1) * kScreenColumns + (column - 1)) * 2;
  }

  /// The first byte of `page`.
  uint8_t* Page(int page) { return Zeroed(page); }
  /// The first byte of `page`, read only.
  const uint8_t* Page(int page) const { return Zeroed(page); }
  /// The character byte of a cell.
  uint8_t& Char(int page, int column, int row) { return Zeroed(page)[CellOffset(column, row)]; }
  /// The attribute byte of a cell.
  uint8_t& Attr(int page, int column, int row) { return Zeroed(page)[CellOffset(column, row) + 1]; }
  /// The character byte of a cell, read only.
  uint8_t Char(int page, int column, int row) const { return Zeroed(page)[CellOffset(column, row)]; }
  /// The attribute byte of a cell, read only.
  uint8_t Attr(int page, int column, int row) const { return Zeroed(page)[CellOffset(column, row) + 1]; }

 private:
  static constexpr size_t CellOffset(int column, int row) {
    return static_cast<size_t>((row - 1) * kScreenColumns + (column - 1)) * 2;
  }
  // Every page reads as zeros until it is written, as before, but a page is cleared only when first used: the
  // screens use page 0 alone, and clearing all eight at start-up cost more than drawing the title.
  uint8_t* Zeroed(int page) const {
    const auto bit = static_cast<uint8_t>(1u << page);
    uint8_t* first = bytes_.data() + page * kPageBytes;
    if ((cleared_ & bit) == 0) {
      std::memset(first, 0, kPageBytes);
      cleared_ = static_cast<uint8_t>(cleared_ | bit);
    }
    return first;
  }

  mutable std::array<uint8_t, kPages * kPageBytes> bytes_;  // a page's bytes mean nothing until it is cleared
  mutable uint8_t cleared_ = 0;                             // bit p: page p cleared
};

}  // namespace kit
