#pragma once
// Small helpers shared by the checker's tests.

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_devices.h"

namespace kit {

/// The lines joined, each ended by a carriage return and a line feed.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// UTF-8 text in code page 866, its control characters (CR, LF, Ctrl-Z) kept as they are.
inline std::string CpText(std::string_view utf8) {
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x20) continue;
    out += testing::Cp(utf8.substr(start, i - start));
    if (i < utf8.size()) out += utf8[i];
    start = i + 1;
  }
  return out;
}

/// The lines in code page 866, each ended by a carriage return and a line feed.
inline std::string CpLines(const std::vector<std::string>& lines) { return CpText(CrLfLines(lines)); }

/// The bytes of the file at `path` (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// The sample tests of the repository.
inline std::string ExamplesDir() { return KIT_EXAMPLES_DIR; }

}  // namespace kit
