#include "testfile/line_survey.h"

#include "testfile/text_encoding.h"
#include "base/cp866.h"

namespace kit {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCtrlZ = 26;
constexpr int32_t kBrokenSequence = 0xFFFD;

// The next character at `pos` in the reader's terms: the byte itself in code page 866, Unicode otherwise,
// -1 for a broken UTF-8 sequence (which the reader turns into '?').
int32_t NextChar(std::string_view bytes, size_t& pos, TextEncoding encoding) {
  const auto lead = static_cast<uint8_t>(bytes[pos]);
  switch (encoding) {
    case TextEncoding::kCp866: ++pos; return lead;
    case TextEncoding::kWindows1251: ++pos; return Windows1251ToUnicode(lead);
    case TextEncoding::kUtf8: break;
  }
  return DecodeUtf8(bytes, pos);
}

}  // namespace

LineSurvey SurveyLines(std::string_view bytes) {
  LineSurvey survey;
  const std::string_view sample = bytes.substr(0, kEncodingSampleBytes);
  survey.encoding = DetectEncoding(sample, bytes.size() <= kEncodingSampleBytes);
  size_t pos = 0;
  if (survey.encoding == TextEncoding::kUtf8 && sample.starts_with(kUtf8ByteOrderMark)) {
    survey.byte_order_mark = true;
    pos = kUtf8ByteOrderMark.size();
  }
  // A line starts wherever a byte is left that is not a Ctrl-Z, as TestFileReader::AtEnd tells it.
  while (pos < bytes.size() && static_cast<uint8_t>(bytes[pos]) != kCtrlZ) {
    SurveyedLine line;
    bool file_ended = false;
    while (pos < bytes.size()) {
      const int32_t ch = NextChar(bytes, pos, survey.encoding);
      if (ch == kCtrlZ) {
        file_ended = true;
        break;
      }
      if (ch == kCarriageReturn) {
        if (pos < bytes.size() && static_cast<uint8_t>(bytes[pos]) == kLineFeed) {
          ++pos;
          ++survey.ends.crlf;
        } else {
          ++survey.ends.cr;
        }
        break;
      }
      if (ch == kLineFeed) {
        ++survey.ends.lf;
        break;
      }
      ++line.length;
      if (line.unmapped < 0 && survey.encoding != TextEncoding::kCp866) {
        if (ch < 0) {
          line.unmapped = kBrokenSequence;
        } else if (ch >= 0x80 && UnicodeToCp866(static_cast<char32_t>(ch)) < 0) {
          line.unmapped = ch;
        }
      }
    }
    survey.lines.push_back(line);
    if (file_ended) break;
  }
  return survey;
}

}  // namespace kit
