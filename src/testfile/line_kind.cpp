#include "testfile/line_kind.h"

namespace kit {

LineKind KindOfLine(std::string_view line) {
  if (line.empty()) return LineKind::kText;
  switch (line.front()) {
    case '~': return LineKind::kDescription;
    case 't': return LineKind::kTimeLimit;
    case '#': return LineKind::kQuestion;
    case '!': return LineKind::kOption;
    case '?': return LineKind::kAnswer;
    case '@': return LineKind::kPoints;
    case '-': return LineKind::kEnd;
    case '^': return LineKind::kCommentHead;
    default: return LineKind::kText;
  }
}

std::string_view LineRest(std::string_view line) { return line.empty() ? line : line.substr(1); }

}  // namespace kit
