#pragma once
// The test files the measurements run on, written in code page 866 as a teacher's editor would.

#include <cstddef>
#include <string>
#include <vector>

#include "harness/temp_dir.h"

namespace kit::bench {

/// The description of test `number` of a catalog: words of school subjects, of lengths that vary
/// as real ones do (every fourth takes two lines of the catalog).
std::string VariedDescription(int number);

/// The description of test `number` of a catalog whose descriptions each fit one line, short enough for the
/// peers' menus to show them whole too: a few words to most of such a line.
std::string OneLineDescription(int number);

/// A test of `questions` list questions with `options` options each (the first worth a point; texts that differ
/// from question to question, some of two lines), its
/// description "~" + `description` first; filler text lines after the last question bring the file to at
/// least `min_bytes`.
std::string ListTest(const std::string& description, int questions, int options, size_t min_bytes = 0);

/// A short test of two list questions and one typed question (answer "Рим"), no commentary, so that a run
/// ends with the score, the result file and the tune.
std::string MixedTest();

/// A test of one typed question: the answer field with the cursor in it.
std::string TypedTest();

/// Writes `count` test files of at least `bytes` each (test01.tst, ...) into `directory`.
void WriteLargeCatalog(const e2e::TempDir& directory, int count, size_t bytes);

/// The same with the descriptions `description` gives for each test's number.
void WriteCatalog(const e2e::TempDir& directory, int count, size_t bytes, std::string (*description)(int));

/// A test of one list question of `options` options whose texts vary in length, Cyrillic, one in seven two lines
/// long: more rows than the answer area has, so the list is shown a page at a time.
std::string PagedOptionsTest(int options);

/// The option texts of PagedOptionsTest, in order.
std::vector<std::string> PagedOptionTexts(int options);

/// A test of one list question whose first option earns the point that chooses a commentary of `file_lines` text
/// lines of varied length (some of several screen lines, one blank): longer than its window, so it is paged.
std::string PagedCommentaryTest(int file_lines);

/// The commentary's text lines of PagedCommentaryTest, in UTF-8, as the file has them.
std::vector<std::string> CommentaryTextLines(int file_lines);

}  // namespace kit::bench
