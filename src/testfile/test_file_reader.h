#pragma once
// Reading a test file line by line: the line rules, and the encodings teachers' editors write.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "devices/file_system.h"

namespace kit {

/// Most characters a line keeps; the rest of a longer line is skipped.
inline constexpr size_t kMaxLineLength = 255;

/// The encoding a test file was found to be written in.
enum class TextEncoding { kCp866, kUtf8, kWindows1251 };

/// Line reader over one test file; every line comes out in code page 866.
///
/// A line ends at a carriage return (a line feed right after it is skipped) or at a line feed alone; a Ctrl-Z
/// ends the file. Line ends and Ctrl-Z are found among the file's own characters, before conversion, so a
/// UTF-8 arrow that code page 866 happens to hold at code 26 is a character of the line. A line keeps its
/// first kMaxLineLength characters after conversion. The file is read in blocks as the lines are asked for,
/// so a reader that stops early never reads the rest of a large file.
class TestFileReader {
 public:
  TestFileReader();
  ~TestFileReader();
  TestFileReader(const TestFileReader&) = delete;
  TestFileReader& operator=(const TestFileReader&) = delete;

  /// Opens `path` (its real bytes) through `files` and detects its encoding; false when it cannot be opened or
  /// read, or is not a regular file.
  bool Open(FileSystem& files, const std::string& path);
  /// Reads from text in memory instead of a file (detects the encoding the same way).
  void OpenText(std::string bytes);
  /// True when no line is left (the physical end or a Ctrl-Z).
  bool AtEnd() const;
  /// The next line in code page 866, at most kMaxLineLength characters; empty at the end. A read that fails
  /// in the middle of the file ends the lines there and is told by ReadFailed.
  std::string ReadLine();
  /// True once a read of the file has failed; no line is left then.
  bool ReadFailed() const { return read_failed_; }
  /// The path given to Open, for messages.
  const std::string& Path() const { return path_; }
  /// The encoding detected.
  TextEncoding Encoding() const { return encoding_; }

 private:
  // Ends the lines after a failed read.
  void Fail();
  // Makes at least `count` unread bytes available unless the file ends first; false on a read error.
  bool Fill(size_t count);
  // The next character of the file: Unicode, but the byte itself in a code page 866 file; -1 for a broken UTF-8
  // sequence. Only called when a byte is available.
  int32_t NextChar();

  std::unique_ptr<InputFile> file_;
  std::string path_;    // for the error report
  std::string buffer_;  // raw bytes read and not yet consumed start at position_
  size_t position_ = 0;
  bool file_done_ = true;  // the physical end has been read into buffer_
  bool ended_ = true;      // a Ctrl-Z or the end was met: no line is left
  bool read_failed_ = false;
  TextEncoding encoding_ = TextEncoding::kCp866;
};

/// The number after a TimeLimit, Points or CommentHead marker: blanks, a sign, decimal or $hex digits that end
/// the line; anything else, or a value outside the signed 32-bit range, reads as 0.
int32_t ParseTestNumber(std::string_view rest);

/// The number as points and thresholds keep it: the low 16 bits of ParseTestNumber, signed.
int16_t ParseTestNumber16(std::string_view rest);

}  // namespace kit
