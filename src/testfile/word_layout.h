#pragma once
// Laying out a text word by word: the word slots and the rule that decides where a line breaks.

#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// Most word slots a text is split into.
inline constexpr int kMaxWordSlots = 45;
/// Most characters a word slot keeps, its following blank included.
inline constexpr size_t kMaxWordLength = 20;

/// Line widths of the texts of a run.
inline constexpr int kQuestionWidth = 69;  ///< the question text
inline constexpr int kOptionWidth = 77;    ///< an option
inline constexpr int kCommentWidth = 65;   ///< a commentary line

/// Splits `text` into word slots from slot `first_slot` (1-based) on: each word keeps the blank after it, each
/// further blank of a run is a slot of its own, a slot keeps 20 characters and slots past 45 are dropped.
/// Returns slots first_slot..WordCount (the last may be empty).
std::vector<std::string> SplitWords(std::string_view text, int first_slot = 1);

/// The break rule of one line width, fed the slots in order.
class LineBreaker {
 public:
  /// A rule for lines of `width` columns, starting at column 0.
  explicit LineBreaker(int width) : width_(width) {}
  /// Takes the slot about to be written (and the length of the one after it, 0 when none); true when it must go
  /// to a new line: it would end past the width, or it ends exactly at the width and the next would not fit.
  bool BreaksBefore(size_t length, size_t next_length);
  /// Counts `length` columns written without a break test (the blank that joins two commentary file lines).
  void Advance(size_t length) { used_ += static_cast<int>(length); }

 private:
  int width_;
  int used_ = 0;
};

/// Rows the slots take under the break rule of `width`: 1 and one more for each break.
int LaidOutRows(const std::vector<std::string>& slots, int width);

}  // namespace kit
