#pragma once
// What the line reader does not tell: how each line of a test file ends, how long it was before the cut,
// and which characters it could not carry over into code page 866.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "testfile/test_file_reader.h"

namespace kit {

/// How many lines end in each way, over the lines as the reader splits them.
struct LineEndCounts {
  size_t crlf = 0;  ///< carriage return and line feed
  size_t cr = 0;    ///< carriage return alone
  size_t lf = 0;    ///< line feed alone
};

/// One line of a file as it stands before the reader cuts it.
struct SurveyedLine {
  size_t length = 0;      ///< characters after conversion, before the cut at kMaxLineLength
  int32_t unmapped = -1;  ///< the first character with no code page 866 code (read as '?'); 0xFFFD for a broken
                          ///< UTF-8 sequence; -1 when there is none
};

/// The lines of a whole file, split exactly as TestFileReader splits them.
struct LineSurvey {
  TextEncoding encoding = TextEncoding::kCp866;  ///< the encoding the reader detects
  bool byte_order_mark = false;                  ///< the file starts with the UTF-8 byte order mark
  LineEndCounts ends;                            ///< how the lines end
  std::vector<SurveyedLine> lines;               ///< line 1 first; as many as the reader reads
};

/// Surveys the lines of the file `bytes` (all of it, in memory).
LineSurvey SurveyLines(std::string_view bytes);

}  // namespace kit
