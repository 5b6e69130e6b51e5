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

/// Rows of the list area.
inline constexpr int kListRows = 21;

/// Screen lines entry `number` takes in the list.
int EntryRows(int number, const std::string& comment);

/// True when every entry fits the list area with a line to spare, as lists of up to 20 lines always have.
bool ListFits(const std::vector<std::string>& comments);

/// The first entry (1-based) shown once entry `highlighted` is to be in sight, when `first` was shown before:
/// unchanged while the highlighted entry is whole in the area, moved just far enough when it is not; 1 for a
/// list that fits.
int FirstShownEntry(const std::vector<std::string>& comments, int first, int highlighted);

/// Writes the entries from the cursor on (the list area's top left), entry `highlighted` (1-based) on green, the
/// others on blue. A list that fits is written over itself in place; a longer one shows the whole entries from
/// `first` on that the area holds, on a cleared area, and never scrolls it.
void DrawCatalogList(Console& console, const std::vector<std::string>& comments, int highlighted, int first = 1);

}  // namespace kit
