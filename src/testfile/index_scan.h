#pragma once
// The index scan of the chosen test.

#include <span>
#include <string_view>

#include "testfile/test_file_reader.h"
#include "testfile/test_index.h"

namespace kit {

/// Lines past this one are never read by the scan or the run (line numbers are signed 16-bit).
inline constexpr int kMaxLineNumber = INT16_MAX;

/// The scan fed one line at a time, for a reader that looks at each line for more than the index.
class IndexScanner {
 public:
  /// Starts a scan that fills `index` from scratch.
  explicit IndexScanner(TestIndex& index);
  /// Takes the next line (code page 866); false once the scan reads no more lines (kMaxLineNumber reached).
  bool TakeLine(std::string_view line);
  /// Takes the next lines, of which only the first characters are known (one line each), up to LinesLeft.
  void TakeFirstCharacters(std::span<const char> firsts);
  /// How many more lines TakeLine takes.
  int LinesLeft() const { return kMaxLineNumber - line_number_; }
  /// Ends the scan after the last line: a last question or block without its End line runs to the end.
  void Finish();

 private:
  TestIndex& index_;
  bool questions_full_ = false;
  bool comments_full_ = false;
  bool end_after_last_head_ = false;
  int line_number_ = 0;
};

/// Reads every line of `reader` and fills `index` from scratch.
void ScanIndex(TestFileReader& reader, TestIndex& index);

}  // namespace kit
