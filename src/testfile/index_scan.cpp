#include "testfile/index_scan.h"

#include <algorithm>
#include <array>
#include <span>

#include "testfile/line_kind.h"
#include "testfile/test_limits.h"
#include "testfile/test_number.h"

namespace kit {
namespace {

// An entry of one of the index's tables, which the scan numbers with 16-bit line and block numbers.
template <typename Table>
auto& At(Table& table, int entry) {
  return table[static_cast<size_t>(entry)];
}

// The first characters of the lines that change the index beyond the line count.
constexpr std::array<bool, 256> kChangesTheIndex = [] {
  std::array<bool, 256> table{};
  for (size_t code = 0; code < table.size(); ++code) {
    const char first = static_cast<char>(code);
    switch (KindOfLine(std::string_view(&first, 1))) {
      case LineKind::kEnd:
      case LineKind::kQuestion:
      case LineKind::kTimeLimit:
      case LineKind::kCommentHead: table[code] = true; break;
      default: break;
    }
  }
  return table;
}();

// The markers of the lines whose text the index takes: the time limit and a commentary head's threshold.
constexpr std::string_view kMarkersReadWhole = "t^";

}  // namespace

IndexScanner::IndexScanner(TestIndex& index) : index_(index) {
  // Cleared, so that a file without a closing End line never leaves another test's entries behind.
  index_ = TestIndex{};
}

bool IndexScanner::TakeLine(std::string_view line) {
  if (line_number_ >= kMaxLineNumber) return false;
  // A table that is full takes no more entries: the first Question line past the 199th ends question 199's
  // range right before itself, the first CommentHead line past the 25th ends block 25 right before itself, and
  // from then on the lines that would have written that table write nothing.
  TestIndex& index = index_;
  ++line_number_;
  const auto n = static_cast<int16_t>(line_number_);
  switch (KindOfLine(line)) {
    case LineKind::kEnd:
      end_after_last_head_ = true;
      if (!questions_full_) At(index.QuestionLines, index.QuestionCount + 1) = n;
      if (!comments_full_ && index.CommentCount >= 1 && n > At(index.CommentFirstLine, index.CommentCount)) {
        At(index.CommentLastLine, index.CommentCount) = static_cast<int16_t>(n - 1);
      }
      break;
    case LineKind::kQuestion:
      if (questions_full_) break;
      if (index.QuestionCount == kMaxQuestions) {
        At(index.QuestionLines, kMaxQuestions + 1) = n;
        questions_full_ = true;
        break;
      }
      ++index.QuestionCount;
      At(index.QuestionLines, index.QuestionCount) = n;
      break;
    case LineKind::kTimeLimit:
      // Signed 32-bit arithmetic that wraps, as the time limit has always been computed.
      index.TimeLimitTicks = static_cast<int32_t>(static_cast<uint32_t>(ParseTestNumber(LineRest(line))) *
                                                  static_cast<uint32_t>(kTicksPerMinute));
      break;
    case LineKind::kCommentHead: {
      // A head on the last line that can be numbered would have its text start past the numbers: no block.
      if (comments_full_ || line_number_ == kMaxLineNumber) break;
      if (index.CommentCount == kMaxCommentBlocks) {
        At(index.CommentLastLine, kMaxCommentBlocks) = static_cast<int16_t>(n - 1);
        comments_full_ = true;
        break;
      }
      end_after_last_head_ = false;
      const int16_t c = ++index.CommentCount;
      At(index.CommentFirstLine, c) = static_cast<int16_t>(n + 1);
      if (c > 1) At(index.CommentLastLine, c - 1) = static_cast<int16_t>(n - 1);
      At(index.CommentThreshold, c) = ParseTestNumber16(LineRest(line));
      break;
    }
    default: break;
  }
  return line_number_ < kMaxLineNumber;
}

void IndexScanner::TakeFirstCharacters(std::span<const char> firsts) {
  for (const char& first : firsts) {
    // Options, points, answers, descriptions and text change nothing but the line count: most lines of a test,
    // told apart from the rest by one look at a table.
    if (!kChangesTheIndex[static_cast<uint8_t>(first)]) {
      if (line_number_ >= kMaxLineNumber) return;
      ++line_number_;
      continue;
    }
    if (!TakeLine(std::string_view(&first, 1))) return;
  }
}

void IndexScanner::Finish() {
  TestIndex& index = index_;
  // A last question without an End line after it runs to the end of the file; so does a last block without one.
  const auto past_end = static_cast<int16_t>(line_number_ < kMaxLineNumber ? line_number_ + 1 : kMaxLineNumber);
  const int16_t last = index.QuestionCount;
  if (last >= 1 && !questions_full_ && At(index.QuestionLines, last + 1) <= At(index.QuestionLines, last)) {
    At(index.QuestionLines, last + 1) = past_end;
  }
  if (index.CommentCount >= 1 && !comments_full_ && !end_after_last_head_) {
    At(index.CommentLastLine, index.CommentCount) = static_cast<int16_t>(line_number_);
  }
}

void ScanIndex(TestFileReader& reader, TestIndex& index) {
  IndexScanner scanner(index);
  // Of every other line the marker is all the index needs: the reader passes over the rest unconverted, many
  // lines at a time.
  std::array<char, 256> firsts{};
  while (!reader.AtEnd() && scanner.LinesLeft() > 0) {
    const size_t most = std::min(firsts.size(), static_cast<size_t>(scanner.LinesLeft()));
    const size_t count = reader.PassOverLines(kMarkersReadWhole, std::span(firsts).first(most));
    scanner.TakeFirstCharacters(std::span(firsts).first(count));
    if (count == 0) scanner.TakeLine(reader.ReadLineIfMarked(kMarkersReadWhole));
  }
  scanner.Finish();
}

}  // namespace kit
