#pragma once
// The key-hint line on row 25.

#include <string_view>

#include "base/cp866.h"
#include "screen/console.h"

namespace kit {

/// The sets of key hints, one for each screen that shows them.
enum class KeyHints : int {
  kCatalogEntry = 0,   ///< on entering the catalog: rows 1 and 25 cleared, no hints
  kCatalog = 1,        ///< the catalog
  kListQuestion = 2,   ///< a question answered from the list
  kResults = 3,        ///< the results
  kPagedResults = 4,   ///< the results, when the commentary pages
  kTypedQuestion = 5,  ///< a question answered by typing
  kTitle = 6,          ///< the title screen
};

/// Draws the hints of `mode`; a value that names no set draws nothing. Leaves row 25 (row 1 for
/// kCatalogEntry) as the window.
void ShowKeyHints(Console& console, KeyHints mode);

/// The bottom text of the pop-ups that any key closes.
inline constexpr std::string_view kPressAnyKeyText = " Для продолжения нажмите на любую клавишу "_cp;

/// Clears row 25 to light grey and writes `text` there in black from column 1, in place of the hints.
void ShowBottomText(Console& console, std::string_view text);

}  // namespace kit
