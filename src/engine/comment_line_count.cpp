#include "engine/comment_line_count.h"

#include "engine/word_layout.h"

namespace kit {

int CountCommentLines(const std::vector<std::string>& file_lines) {
  int lines = 1;
  // The same breaker over the same slots as BuildCommentLines: the column count runs on across file lines.
  LineBreaker breaker(kCommentWidth);
  for (const std::string& file_line : file_lines) {
    const std::vector<std::string> slots = SplitWords(file_line);
    for (size_t k = 0; k < slots.size(); ++k) {
      const size_t next = k + 1 < slots.size() ? slots[k + 1].size() : 0;
      if (breaker.BreaksBefore(slots[k].size(), next)) ++lines;
    }
    breaker.Advance(1);
  }
  return lines;
}

}  // namespace kit
