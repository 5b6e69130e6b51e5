#include "engine/commentary.h"

#include "engine/word_layout.h"
#include "platform/bounded_text.h"

namespace kit {
namespace {

constexpr size_t kCommentLineLength = kCommentWidth;

}  // namespace

int FindCommentBlock(const TestIndex& index, int16_t score) {
  int chosen = 0;
  for (int i = 1; i <= index.CommentCount && i < static_cast<int>(index.CommentThreshold.size()); ++i) {
    if (index.CommentThreshold[static_cast<size_t>(i - 1)] < score && score <= index.CommentThreshold[static_cast<size_t>(i)]) {
      chosen = i;
    }
  }
  return chosen;
}

std::vector<std::string> BuildCommentLines(TestFileReader& file, int first_line, int last_line) {
  for (int line = 1; line < first_line; ++line) file.ReadLine();
  std::vector<std::string> lines(1);
  // The column count runs on across file lines, so the division into file lines does not show.
  LineBreaker breaker(kCommentWidth);
  for (int line = first_line; line <= last_line; ++line) {
    const std::vector<std::string> slots = SplitWords(file.ReadLine());
    for (size_t k = 0; k < slots.size(); ++k) {
      const size_t next = k + 1 < slots.size() ? slots[k + 1].size() : 0;
      if (breaker.BreaksBefore(slots[k].size(), next)) {
        if (lines.size() == kMaxCommentLines) return lines;
        lines.emplace_back();
      }
      AppendBounded(lines.back(), slots[k], kCommentLineLength);
    }
    breaker.Advance(1);
    AppendBounded(lines.back(), ' ', kCommentLineLength);
  }
  return lines;
}

}  // namespace kit
