#pragma once
// The notice that stands in place of the page while the window is smaller than 80x25.

#include <string>
#include <vector>

namespace kit {

/// The lines of the notice shown while the window (`columns` x `rows`) is smaller than the page, UTF-8: the size
/// needed and the size now, then `exit_hint` (how to leave the program meanwhile) when there is one.
std::vector<std::string> SizeNoticeLines(int columns, int rows, const std::string& exit_hint = "");

}  // namespace kit
