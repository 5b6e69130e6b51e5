#pragma once
// Genuine Russian test texts, and the encodings teachers' editors write them in.

#include <string>
#include <string_view>
#include <vector>

namespace kit::testing {

/// The lines of the capitals example test, in UTF-8.
const std::vector<std::string>& CapitalsLines();

/// `utf8` in Windows-1251 (characters it lacks as '?').
std::string ToWindows1251(std::string_view utf8);

/// `utf8` in UTF-16 with its byte order mark, little-endian (Notepad's "Юникод") or big-endian.
std::string ToUtf16(std::string_view utf8, bool little_endian);

/// Each of `utf8_lines` in code page 866.
std::vector<std::string> InCp866(const std::vector<std::string>& utf8_lines);

/// Each of `utf8_lines` in Windows-1251.
std::vector<std::string> InWindows1251(const std::vector<std::string>& utf8_lines);

/// `lines` joined, each followed by `line_end`.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view line_end);

}  // namespace kit::testing
