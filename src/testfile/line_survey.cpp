#include "testfile/line_survey.h"

#include <string>

namespace kit {

void LineEndCounts::Count(LineEnd end) {
  switch (end) {
    case LineEnd::kCrLf: ++crlf; break;
    case LineEnd::kCr: ++cr; break;
    case LineEnd::kLf: ++lf; break;
    case LineEnd::kNone: break;
  }
}

LineSurvey SurveyLines(std::string_view bytes) {
  LineSurvey survey;
  TestFileReader reader;
  reader.OpenText(std::string(bytes));
  survey.encoding = reader.Encoding();
  survey.byte_order_mark = reader.HasByteOrderMark();
  while (!reader.AtEnd()) {
    reader.ReadLine();
    survey.lines.push_back(reader.LastShape());
    survey.ends.Count(reader.LastShape().end);
  }
  return survey;
}

}  // namespace kit
