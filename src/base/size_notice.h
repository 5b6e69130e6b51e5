#pragma once
// The notice that stands in place of the page while the window is smaller than 80x25.

#include <string>
#include <vector>

namespace kit {

/// The lines of the notice for a window of `columns` x `rows`, UTF-8.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace kit
