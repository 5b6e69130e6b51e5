#pragma once
// Reading one question's lines: its text, its options or accepted answers and their points, with the lines
// each came from. The run asks what it reads; the checker tells the teacher what became of each line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testfile/line_kind.h"

namespace kit {

/// A Points line that set an entry's points, and what followed its marker.
struct PointsLine {
  int line = 0;      ///< its line number
  std::string rest;  ///< the number's text after the marker
};

/// One option or accepted answer of a question.
struct QuestionEntry {
  LineKind kind = LineKind::kOption;     ///< kOption ("!") or kAnswer ("?")
  int line = 0;                          ///< its line
  std::string text;                      ///< its text without the marker, code page 866
  int16_t points = 0;                    ///< its points (0 without a Points line)
  std::vector<PointsLine> points_lines;  ///< every Points line that set them, in file order; the last counts
};

/// What the question pass makes of one question's range of lines.
struct QuestionRead {
  std::string text;                     ///< the question's text without the marker (empty without a "#" line)
  int text_line = 0;                    ///< its "#" line; 0 for none
  std::vector<QuestionEntry> entries;   ///< its options or accepted answers in file order, at most kMaxOptions
  int16_t points_before_entries = 0;    ///< what a Points line above the first entry set
  std::vector<int> stray_points_lines;  ///< Points lines with no entry above them in the range
  int first_dropped_line = 0;           ///< the first option or answer line past kMaxOptions; 0 for none

  /// The kind of the last entry when there is one: true for an accepted answer.
  bool LastEntryTyped() const { return !entries.empty() && entries.back().kind == LineKind::kAnswer; }
};

/// The question pass over one question's lines, fed in file order.
///
/// Each line is looked at once: "#" gives the text; then, on what that left, "!" or "?" adds an entry; then,
/// on what is left, "@" sets the points of the latest entry. So "#!Да" is the text "!Да" and also an option.
/// Entries past the 20th are ignored, and so are the Points lines after them.
class QuestionReader {
 public:
  /// Takes line `number` of the range (code page 866, as the reader gives it).
  void TakeLine(int number, std::string_view line);
  /// The question as read so far.
  const QuestionRead& Question() const { return question_; }

 private:
  QuestionRead question_;
  bool entry_kept_ = true;  // the latest option line was kept, so a Points line goes to it
};

}  // namespace kit
