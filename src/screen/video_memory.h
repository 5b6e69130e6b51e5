#pragma once
// The colour text video memory: 8 pages of 0x1000 bytes, cells of character then attribute.

#include <array>
#include <cstdint>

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
  uint8_t* Page(int page) { return bytes_.data() + page * kPageBytes; }
  /// The first byte of `page`, read only.
  const uint8_t* Page(int page) const { return bytes_.data() + page * kPageBytes; }
  /// The character byte of a cell.
  uint8_t& Char(int page, int column, int row) { return bytes_[static_cast<size_t>(Offset(page, column, row))]; }
  /// The attribute byte of a cell.
  uint8_t& Attr(int page, int column, int row) { return bytes_[static_cast<size_t>(Offset(page, column, row)) + 1]; }
  /// The character byte of a cell, read only.
  uint8_t Char(int page, int column, int row) const { return bytes_[static_cast<size_t>(Offset(page, column, row))]; }
  /// The attribute byte of a cell, read only.
  uint8_t Attr(int page, int column, int row) const {
    return bytes_[static_cast<size_t>(Offset(page, column, row)) + 1];
  }

 private:
  std::array<uint8_t, kPages * kPageBytes> bytes_{};
};

}  // namespace kit
