#pragma once
// The commentary for a final score: which block it is, and its text laid out in lines of 65 columns.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/test_file_reader.h"
#include "shell/tester_state.h"

namespace kit {

/// Most laid-out lines of a commentary; the rest of a longer text is cut off.
inline constexpr int kMaxCommentLines = 100;

/// The block (1-based) whose range holds `score`: the last i with threshold(i-1) < score <= threshold(i);
/// 0 when the score lies in no block.
int FindCommentBlock(const TestIndex& index, int16_t score);

/// Reads lines `first_line`..`last_line` from `file`, opened at its start, joins them with one blank between
/// file lines and lays them out in lines of 65 columns; at least one line, at most kMaxCommentLines.
std::vector<std::string> BuildCommentLines(TestFileReader& file, int first_line, int last_line);

}  // namespace kit
