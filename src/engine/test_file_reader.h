#pragma once
// Reading a test file line by line: the line rules, and the encodings teachers' editors write.

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

/// Most characters a line keeps; the rest of a longer line is skipped.
inline constexpr size_t kMaxLineLength = 255;

/// The encoding a test file was found to be written in.
enum class TextEncoding { kCp866, kUtf8, kWindows1251 };

/// Line reader over one test file; every line comes out in code page 866.
class TestFileReader {
 public:
  /// Opens `path` (its real bytes) and detects its encoding; false when it cannot be opened or read.
  bool Open(const std::string& path);
  /// Reads from text in memory instead of a file (detects the encoding the same way).
  void OpenText(std::string bytes);
  /// True when no line is left (the physical end or a Ctrl-Z).
  bool AtEnd() const;
  /// The next line in code page 866, at most kMaxLineLength characters; empty at the end.
  std::string ReadLine();
  /// The encoding detected.
  TextEncoding Encoding() const { return encoding_; }

 private:
  std::string bytes_;  // the file, already converted to code page 866
  size_t position_ = 0;
  TextEncoding encoding_ = TextEncoding::kCp866;
};

/// The number after a TimeLimit, Points or CommentHead marker: blanks, a sign, decimal or $hex digits that end
/// the line; anything else, or a value outside the signed 32-bit range, reads as 0.
int32_t ParseTestNumber(std::string_view rest);

}  // namespace kit
