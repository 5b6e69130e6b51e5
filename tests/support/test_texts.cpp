#include "support/test_texts.h"

#include "base/cp866.h"
#include "support/fake_devices.h"
#include "support/sample_test.h"
#include "testfile/text_encoding.h"

namespace kit::testing {

const std::vector<std::string>& CapitalsLines() { return sample::CapitalsLines(); }

std::string ToWindows1251(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int32_t ch = DecodeUtf8(utf8, pos);
    char code = '?';
    for (int byte = 0; byte < 256; ++byte) {
      if (Windows1251ToUnicode(static_cast<uint8_t>(byte)) == ch) {
        code = static_cast<char>(byte);
        break;
      }
    }
    out += code;
  }
  return out;
}

std::vector<std::string> InCp866(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> out;
  for (const auto& line : utf8_lines) out.push_back(Cp(line));
  return out;
}

std::vector<std::string> InWindows1251(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> out;
  for (const auto& line : utf8_lines) out.push_back(ToWindows1251(line));
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += line_end;
  }
  return out;
}

}  // namespace kit::testing
