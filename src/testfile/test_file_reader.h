#pragma once
// Reading a test file line by line: the line rules, and the encodings teachers' editors write.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "devices/file_system.h"
#include "testfile/line_end.h"

namespace kit {

/// Most characters a line keeps; the rest of a longer line is skipped.
inline constexpr size_t kMaxLineLength = 255;

/// The encoding a test file was found to be written in.
enum class TextEncoding { kCp866, kUtf8, kWindows1251, kUtf16Le, kUtf16Be };

/// What LineShape::replaced holds for a broken sequence of the file's encoding (the Unicode replacement character).
inline constexpr int32_t kBrokenSequence = 0xFFFD;

/// Most of the characters code page 866 lacks that the shape of one line names.
inline constexpr size_t kMaxReplacedNamed = 8;

/// What a line was in the file before the reader cut and converted it.
struct LineShape {
  size_t length = 0;  ///< characters after conversion, before the cut at kMaxLineLength
  /// The characters of the line that code page 866 lacks (see FileCharToCp866), each once, in the order met, past
  /// the cut too; 0xFFFD for a broken sequence of the encoding. The first replaced_count are set.
  std::array<int32_t, kMaxReplacedNamed> replaced{};
  uint8_t replaced_count = 0;    ///< how many of `replaced` are set
  bool starts_replaced = false;  ///< the line's first byte comes from one of them, then replaced[0]
  LineEnd end = LineEnd::kNone;  ///< how it ended

  /// The replaced characters set.
  std::span<const int32_t> Replaced() const { return {replaced.data(), replaced_count}; }
  /// Notes `ch` among the replaced characters (once; beyond kMaxReplacedNamed it is not named); `first_byte` when
  /// its spelling starts the line.
  void NoteReplaced(int32_t ch, bool first_byte);
};

/// Line reader over one test file; every line comes out in code page 866, each character as FileCharToCp866 spells
/// it.
///
/// A line ends at a carriage return (a line feed right after it is skipped) or at a line feed alone; a Ctrl-Z
/// ends the file. Line ends and Ctrl-Z are found among the file's own characters, before conversion, so a
/// UTF-8 arrow that code page 866 happens to hold at code 26 is a character of the line. A line keeps its
/// first kMaxLineLength characters after conversion. The file is read in blocks as the lines are asked for,
/// so a reader that stops early never reads the rest of a large file, and memory stays bounded by the block
/// size whatever the length of a line.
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
  bool AtEnd() const { return ended_; }
  /// The next line in code page 866, at most kMaxLineLength characters; empty at the end. A read that fails
  /// in the middle of the file ends the lines there and is told by ReadFailed.
  std::string ReadLine();
  /// The next line as ReadLine gives it when its first byte is one of `markers`; else that byte alone (nothing for
  /// an empty line), the rest of the line passed over without being converted, so that a reader who
  /// needs only the markers of most lines goes at the speed of the line-end search.
  std::string ReadLineIfMarked(std::string_view markers);
  /// Passes over the lines ahead that ReadLineIfMarked(markers) would give as their first character alone, as long
  /// as that is told at once (the character ASCII, or any of a file in code page 866; the line's end among the
  /// bytes read), at most as many as `firsts` holds; their first characters go into `firsts`, in order. How many:
  /// 0 when the next line needs ReadLineIfMarked or none is left. LastShape then tells the last one's as
  /// ReadLineIfMarked would.
  size_t PassOverLines(std::string_view markers, std::span<char> firsts);
  /// What the line last returned by ReadLine was before the cut: its length, the characters without a code, its end.
  /// After ReadLineIfMarked passed a line over, the length and the character cover only its first character.
  const LineShape& LastShape() const { return shape_; }
  /// True once a read of the file has failed; no line is left then.
  bool ReadFailed() const { return read_failed_; }
  /// The path given to Open, for messages.
  const std::string& Path() const { return path_; }
  /// The encoding detected.
  TextEncoding Encoding() const { return encoding_; }
  /// True when the file starts with a byte order mark (always so for UTF-16), which is no part of the text.
  bool HasByteOrderMark() const { return byte_order_mark_; }

 private:
  // Detects the encoding of the bytes read so far and skips a byte order mark.
  void StartText(bool complete);
  // Ends the lines after a failed read.
  void Fail();
  // Makes at least `count` unread bytes available unless the file ends first, reading `block` bytes or more at a
  // time; false on a read error. Asked at every line: the common case, bytes enough, is answered here.
  bool Fill(size_t count, size_t block = 64 * 1024) {
    return file_done_ || end_ - position_ >= count || Refill(count, block);
  }
  // Fill's reading.
  bool Refill(size_t count, size_t block);
  // Where the next carriage return, line feed or Ctrl-Z lies at or after position_ (in an encoding of byte units);
  // npos if none is among the bytes read so far. Each search goes on from where the last one ended.
  size_t NextLineEnd() {
    return line_end_ != std::string::npos && line_end_ >= position_ ? line_end_ : SearchLineEnd();
  }
  // NextLineEnd's search.
  size_t SearchLineEnd();
  // Takes the characters of a one-byte-unit encoding at position_..`stop` into `line`; `view_end` bounds a
  // UTF-8 sequence that starts before `stop`.
  void TakeBytes(std::string& line, size_t stop, size_t view_end);
  // ReadLine for encodings whose units are bytes (code page 866, Windows-1251, UTF-8), split with memchr; with
  // `markers`, the line past a first character that is none of them is passed over.
  void ReadByteLine(std::string& line, const std::string_view* markers);
  // ReadLine for UTF-16, unit by unit; with `markers`, the line past a first character that is none of them is
  // passed over with NextUtf16LineEnd.
  void ReadUtf16Line(std::string& line, const std::string_view* markers);
  // Where the next UTF-16 line end or Ctrl-Z lies among the units read from position_ on; where the whole units
  // read end when none is there.
  size_t NextUtf16LineEnd() const;
  // ReadLine and ReadLineIfMarked: `markers` nullptr for the whole line.
  std::string NextLine(const std::string_view* markers);
  // After a line: reads on so that a character is ahead whenever the file has one, and notes the end.
  void LookAhead();
  // The UTF-16 unit at `pos` (two bytes there).
  uint16_t UnitAt(size_t pos) const;
  // Adds one character of the file to `line` and the shape.
  void TakeChar(std::string& line, int32_t ch);
  // True when the unread bytes start with a Ctrl-Z of the encoding.
  bool CtrlZNext() const;
  // The bytes read so far that are still held, from the buffer's start.
  std::string_view Bytes() const { return std::string_view(buffer_.data(), end_); }

  std::unique_ptr<InputFile> file_;
  std::string path_;    // for the error report
  std::string buffer_;  // the bytes read and not yet consumed are [position_, end_); past end_, room for a read
  size_t position_ = 0;
  size_t end_ = 0;
  size_t line_end_ = std::string::npos;  // NextLineEnd: the last line end or Ctrl-Z found, or npos
  size_t searched_ = 0;                  // NextLineEnd: how far the buffer has been searched
  bool file_done_ = true;                // the physical end has been read into buffer_
  bool ended_ = true;                    // a Ctrl-Z or the end was met or is next: no line is left
  bool read_failed_ = false;
  bool byte_order_mark_ = false;
  TextEncoding encoding_ = TextEncoding::kCp866;
  LineShape shape_;
};

}  // namespace kit
