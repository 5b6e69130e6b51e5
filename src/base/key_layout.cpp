#include "base/key_layout.h"

#include <string_view>

namespace kit {
namespace {

// The three letter rows of the PC keyboard and the scan code of each row's first key.
struct KeyRow {
  std::u32string_view latin;
  std::u32string_view russian;
  uint8_t first_scan;
};
constexpr KeyRow kKeyRows[] = {
    {U"qwertyuiop", U"йцукенгшщз", 16},
    {U"asdfghjkl", U"фывапролд", 30},
    {U"zxcvbnm", U"ячсмить", 44},
};

char32_t LowerCase(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch + 0x20;
  if (ch >= U'\u0410' && ch <= U'\u042F') return ch + 0x20;
  return ch;
}

uint8_t ScanInRows(char32_t ch, bool russian) {
  ch = LowerCase(ch);
  for (const KeyRow& row : kKeyRows) {
    std::u32string_view letters = russian ? row.russian : row.latin;
    size_t index = letters.find(ch);
    if (index != std::u32string_view::npos) return static_cast<uint8_t>(row.first_scan + index);
  }
  return 0;
}

}  // namespace

uint8_t LetterScanCode(char32_t letter) { return ScanInRows(letter, false); }

uint8_t LayoutScanCode(char32_t letter) {
  uint8_t scan = ScanInRows(letter, true);
  return scan != 0 ? scan : ScanInRows(letter, false);
}

}  // namespace kit
