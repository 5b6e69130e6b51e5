#pragma once
// How many lines of 65 columns a commentary lays out to, without the cut at kMaxCommentLines.

#include <string>
#include <vector>

namespace kit {

/// Laid-out lines of a commentary made of `file_lines` (code page 866), by the layout of BuildCommentLines but
/// never cut: at least 1.
int CountCommentLines(const std::vector<std::string>& file_lines);

}  // namespace kit
