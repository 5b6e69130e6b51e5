#include "testfile/index_scan.h"

#include "testfile/line_kind.h"
#include "testfile/test_file_reader.h"
#include "testfile/test_number.h"
#include "testfile/test_limits.h"

namespace kit {
namespace {

// Line numbers are signed 16-bit; lines past this one are never indexed.
constexpr int kMaxLineNumber = INT16_MAX;

}  // namespace

void ScanIndex(TestFileReader& reader, TestIndex& index) {
  // Cleared, so that a file without a closing End line never leaves another test's entries behind.
  index = TestIndex{};
  // A table that is full takes no more entries: the first Question line past the 199th ends question 199's
  // range right before itself, the first CommentHead line past the 25th ends block 25 right before itself, and
  // from then on the lines that would have written that table write nothing.
  bool questions_full = false;
  bool comments_full = false;
  bool end_after_last_head = false;
  int line_number = 0;
  while (!reader.AtEnd() && line_number < kMaxLineNumber) {
    ++line_number;
    const std::string line = reader.ReadLine();
    const auto n = static_cast<int16_t>(line_number);
    switch (KindOfLine(line)) {
      case LineKind::kEnd:
        end_after_last_head = true;
        if (!questions_full) index.QuestionLines[index.QuestionCount + 1] = n;
        if (!comments_full && index.CommentCount >= 1 && n > index.CommentFirstLine[index.CommentCount]) {
          index.CommentLastLine[index.CommentCount] = static_cast<int16_t>(n - 1);
        }
        break;
      case LineKind::kQuestion:
        if (questions_full) break;
        if (index.QuestionCount == kMaxQuestions) {
          index.QuestionLines[kMaxQuestions + 1] = n;
          questions_full = true;
          break;
        }
        ++index.QuestionCount;
        index.QuestionLines[index.QuestionCount] = n;
        break;
      case LineKind::kTimeLimit:
        // Signed 32-bit arithmetic that wraps, as the time limit has always been computed.
        index.TimeLimitTicks = static_cast<int32_t>(static_cast<uint32_t>(ParseTestNumber(LineRest(line))) *
                                                    static_cast<uint32_t>(kTicksPerMinute));
        break;
      case LineKind::kCommentHead: {
        // A head on the last line that can be numbered would have its text start past the numbers: no block.
        if (comments_full || line_number == kMaxLineNumber) break;
        if (index.CommentCount == kMaxCommentBlocks) {
          index.CommentLastLine[kMaxCommentBlocks] = static_cast<int16_t>(n - 1);
          comments_full = true;
          break;
        }
        end_after_last_head = false;
        const int16_t c = ++index.CommentCount;
        index.CommentFirstLine[c] = static_cast<int16_t>(n + 1);
        if (c > 1) index.CommentLastLine[c - 1] = static_cast<int16_t>(n - 1);
        index.CommentThreshold[c] = ParseTestNumber16(LineRest(line));
        break;
      }
      default: break;
    }
  }
  // A last question without an End line after it runs to the end of the file; so does a last block without one.
  const auto past_end = static_cast<int16_t>(line_number < kMaxLineNumber ? line_number + 1 : kMaxLineNumber);
  const int16_t last = index.QuestionCount;
  if (last >= 1 && !questions_full && index.QuestionLines[last + 1] <= index.QuestionLines[last]) {
    index.QuestionLines[last + 1] = past_end;
  }
  if (index.CommentCount >= 1 && !comments_full && !end_after_last_head) {
    index.CommentLastLine[index.CommentCount] = static_cast<int16_t>(line_number);
  }
}

}  // namespace kit
