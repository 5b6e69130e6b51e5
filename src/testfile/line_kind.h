#pragma once
// The kinds of lines of a test file, told by their first byte.

#include <string_view>

namespace kit {

/// What a line of a test file is, by its marker (its first byte); an empty line has none and is Text.
enum class LineKind {
  kDescription,  ///< "~": the test's description for the catalog
  kTimeLimit,    ///< "t": the time limit in minutes
  kQuestion,     ///< "#": a question's text
  kOption,       ///< "!": an option to choose from the list
  kAnswer,       ///< "?": an accepted typed answer
  kPoints,       ///< "@": the points of the option or answer above
  kEnd,          ///< "-": the end of a question or of the last commentary block
  kCommentHead,  ///< "^": a commentary block's score threshold
  kText,         ///< anything else: commentary text
};

/// The kind of `line` (code page 866), by its first byte alone. Inline: the index scan asks it of every line, and
/// builds a table of it when compiled.
constexpr LineKind KindOfLine(std::string_view line) {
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

/// `line` without its marker: what follows the first byte (empty for an empty line).
std::string_view LineRest(std::string_view line);

}  // namespace kit
