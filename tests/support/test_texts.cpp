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

std::string ToUtf16(std::string_view utf8, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  auto unit = [&](uint32_t u) {
    const char low = static_cast<char>(u & 0xFF);
    const char high = static_cast<char>(u >> 8);
    out += little_endian ? std::string{low, high} : std::string{high, low};
  };
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = static_cast<uint32_t>(DecodeUtf8(utf8, pos));
    if (ch >= 0x10000) {
      unit(0xD800 + ((ch - 0x10000) >> 10));
      unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      unit(ch);
    }
  }
  return out;
}

}  // namespace kit::testing
