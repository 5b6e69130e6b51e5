#pragma once
// The catalog's list of tests: the count line's text and the entries laid out word by word.

#include <string>
#include <vector>

#include "screen/console.h"
#include "testfile/word_layout.h"

namespace kit {

/// Cells of one list entry: the number cell, then the words of its description (the word slots of a text).
inline constexpr size_t kMaxEntryCells = kMaxWordSlots;
/// Characters one cell holds.
inline constexpr size_t kMaxCellLength = kMaxWordLength;
/// Characters one line of the list holds, so that its 78 columns never wrap by themselves.
inline constexpr int kListLineLength = 77;

/// "Найдено 3 теста." and its other forms, in code page 866.
std::string CountLineText(int test_count);

/// Entry `number`'s cells: " N. ", then each word of `comment` with the blank that ends it, each cut at 20
/// characters (SplitWords from slot 2). A description needing more than 45 cells drops the words that do not fit.
std::vector<std::string> LayOutEntry(int number, const std::string& comment);

/// Writes every entry from the cursor on, entry `highlighted` (1-based) on green, the others on blue.
void DrawCatalogList(Console& console, const std::vector<std::string>& comments, int highlighted);

}  // namespace kit
