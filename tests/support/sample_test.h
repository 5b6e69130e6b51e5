#pragma once
// The one sample test the tests share: the capitals of Europe, two questions and two commentary blocks.

#include <string>
#include <vector>

namespace kit::sample {

/// The sample test line by line, as UTF-8 without line ends; its last five lines are the commentary.
const std::vector<std::string>& CapitalsLines();

/// The sample in code page 866 with CR LF line ends, as a teacher's DOS editor saves it; without its
/// commentary when `commentary` is false (the score path).
std::string CapitalsCp866(bool commentary = true);

}  // namespace kit::sample
