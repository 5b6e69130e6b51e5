#pragma once
// Where the letters stand on the PC keyboard: the scan code of a letter key, on the Latin and the Russian layout.

#include <cstdint>

namespace kit {

/// The scan code of the key carrying Latin letter `letter` (either case), or 0 for any other character.
uint8_t LetterScanCode(char32_t letter);

/// The scan code of the key carrying `letter` on the Russian layout (either case, Latin letters too), or 0.
uint8_t LayoutScanCode(char32_t letter);

}  // namespace kit
