#include "testfile/test_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/program_exit.h"
#include "harness/temp_dir.h"
#include "support/fake_devices.h"
#include "support/real_file_system.h"
#include "support/test_texts.h"
#include "support/working_directory.h"
#include "testfile/file_char.h"
#include "testfile/text_encoding.h"

namespace kit {
namespace {

// The real files of the test's temporary directory.
FileSystem& Files() {
  static testing::RealFileSystem files;
  return files;
}

using testing::Cp;

std::vector<std::string> AllLines(TestFileReader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TestFileReaderTest, LineRules) {
  const std::string long_line(300, 'x');
  const std::vector<LineCase> cases = {
      {"empty file", "", {}},
      {"cr lf", "a\r\nb\r\n", {"a", "b"}},
      {"cr alone", "a\rb\r", {"a", "b"}},
      {"lf alone", "a\nb\n", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"blank lines count", "\r\n\r\nc", {"", "", "c"}},
      {"cr cr lf is an empty line between", "a\r\r\nb", {"a", "", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"ctrl-z ends the file",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"ctrl-z at a line start",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"nul bytes are characters", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"300 characters keep 255", long_line + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
      {"a lone ~", "~", {"~"}},
  };
  for (const auto& c : cases) {
    TestFileReader reader;
    reader.OpenText(c.bytes);
    EXPECT_EQ(AllLines(reader), c.lines) << c.name;
    EXPECT_TRUE(reader.AtEnd()) << c.name;
    EXPECT_EQ(reader.ReadLine(), "") << c.name;
  }
}

TEST(TestFileReaderTest, LimitCountsConvertedCharacters) {
  // 300 two-byte UTF-8 letters: 255 code page 866 letters, not 127.
  std::string utf8;
  for (int i = 0; i < 300; ++i) utf8 += "ж";
  TestFileReader reader;
  reader.OpenText(utf8 + "\nконец\n");
  EXPECT_EQ(reader.ReadLine(), std::string(255, Cp("ж")[0]));
  EXPECT_EQ(reader.ReadLine(), Cp("конец"));
}

TEST(TestFileReaderTest, ControlGlyphsOfUtf8AreNoLineEnds) {
  // → and ♪ are codes 26 and 13 in code page 866; in a UTF-8 file they are characters, not Ctrl-Z or CR.
  TestFileReader reader;
  reader.OpenText("~Вперёд → ♪\nдальше\n");
  EXPECT_EQ(AllLines(reader), (std::vector<std::string>{Cp("~Вперёд ") + "\x1A \x0D", Cp("дальше")}));
}

TEST(TestFileReaderTest, ReadsFileAcrossBlocksAndSkipsTheByteOrderMark) {
  e2e::TempDir dir;
  // Lines of UTF-8 letters placed so that block boundaries fall inside characters and between CR and LF.
  std::string text = "\xEF\xBB\xBF";
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string line = "#Вопрос номер " + std::to_string(i) + std::string(static_cast<size_t>(i % 7), 'x');
    text += line + "\r\n";
    expected.push_back(Cp(line));
  }
  const auto path = dir.WriteFile("big.tst", text);
  TestFileReader reader;
  ASSERT_TRUE(reader.Open(Files(), path.string()));
  EXPECT_EQ(reader.Encoding(), TextEncoding::kUtf8);
  EXPECT_EQ(AllLines(reader), expected);
}

TEST(TestFileReaderTest, OpenFailsOnMissingFilesAndDirectories) {
  e2e::TempDir dir;
  std::filesystem::create_directory(dir.path() / "x.tst");
  TestFileReader reader;
  EXPECT_FALSE(reader.Open(Files(), (dir.path() / "missing.tst").string()));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.Open(Files(), (dir.path() / "x.tst").string()));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TestFileReaderTest, HugeLineIsCutAndTheRestSkipped) {
  e2e::TempDir dir;
  const auto path = dir.WriteFile("huge.tst", "~Тест\r\n" + std::string(1 << 20, 'y') + "\r\n-\r\n");
  TestFileReader reader;
  ASSERT_TRUE(reader.Open(Files(), path.string()));
  EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"~\x92\xA5\xE1\xE2", std::string(255, 'y'), "-"}));
}

// A file system whose one file hands out its bytes in pieces of a few bytes, the sizes taken in turn.
class PieceFileSystem final : public FileSystem {
 public:
  PieceFileSystem(std::string bytes, std::vector<size_t> pieces)
      : bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}
  std::vector<FolderEntry> ListFiles(const std::string&, const std::function<bool(std::string_view)>&) override {
    return {};
  }
  std::unique_ptr<InputFile> OpenForReading(const std::string&) override {
    return std::make_unique<Pieces>(bytes_, pieces_);
  }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool AppendUnderLock(const std::string&, size_t, const RecordFromEnds&) override { return false; }
  std::optional<LeadingBytes> ReadLeadingRecords(const std::string&, size_t) override { return std::nullopt; }
  bool DropLeadingRecords(const std::string&, std::string_view) override { return false; }
  bool MoveAside(const std::string&, const std::string&) override { return false; }

 private:
  struct Pieces final : InputFile {
    Pieces(const std::string& b, const std::vector<size_t>& p) : bytes(b), pieces(p) {}
    long Read(char* buffer, size_t size) override {
      const size_t n = std::min({size, pieces[turn++ % pieces.size()], bytes.size() - at});
      std::copy_n(bytes.data() + at, n, buffer);
      at += n;
      return static_cast<long>(n);
    }
    const std::string& bytes;
    const std::vector<size_t>& pieces;
    size_t at = 0;
    size_t turn = 0;
  };
  std::string bytes_;
  std::vector<size_t> pieces_;
};

// A file system whose one file counts the bytes handed out.
class CountingFileSystem final : public FileSystem {
 public:
  explicit CountingFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}
  std::vector<FolderEntry> ListFiles(const std::string&, const std::function<bool(std::string_view)>&) override {
    return {};
  }
  std::unique_ptr<InputFile> OpenForReading(const std::string&) override {
    return std::make_unique<Counted>(bytes_, handed_out_);
  }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool AppendUnderLock(const std::string&, size_t, const RecordFromEnds&) override { return false; }
  std::optional<LeadingBytes> ReadLeadingRecords(const std::string&, size_t) override { return std::nullopt; }
  bool DropLeadingRecords(const std::string&, std::string_view) override { return false; }
  bool MoveAside(const std::string&, const std::string&) override { return false; }
  size_t HandedOut() const { return handed_out_; }

 private:
  struct Counted final : InputFile {
    Counted(const std::string& b, size_t& c) : bytes(b), count(c) {}
    long Read(char* buffer, size_t size) override {
      const size_t n = std::min(size, bytes.size() - at);
      std::copy_n(bytes.data() + at, n, buffer);
      at += n;
      count += n;
      return static_cast<long>(n);
    }
    const std::string& bytes;
    size_t& count;
    size_t at = 0;
  };
  std::string bytes_;
  size_t handed_out_ = 0;
};

TEST(TestFileReaderTest, TheEncodingIsToldFromTheFirstKilobytesUnlessTheyAreAllAscii) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    size_t read_for_the_first_line;
  };
  const std::string ascii_lines = [] {
    std::string s;
    while (s.size() < 5000) s += "#a question written in ASCII only\n";
    return s;
  }();
  const std::string filler(1 << 20, 'y');
  const std::vector<Case> cases = {
      {"UTF-8 letters in the description: the short sample", "~Тест\n" + filler, TextEncoding::kUtf8,
       kEncodingSampleBytes},
      {"Windows-1251 letters in the description", testing::ToWindows1251("~Тест по истории\n") + filler,
       TextEncoding::kWindows1251, kEncodingSampleBytes},
      {"only ASCII at first: the long sample finds the UTF-8 after it", ascii_lines + "~Тест\n" + filler,
       TextEncoding::kUtf8, kEncodingSampleBytes + 64 * 1024},
  };
  for (const Case& c : cases) {
    CountingFileSystem files(c.bytes);
    TestFileReader reader;
    ASSERT_TRUE(reader.Open(files, "test.tst")) << c.name;
    reader.ReadLine();
    EXPECT_EQ(reader.Encoding(), c.encoding) << c.name;
    EXPECT_EQ(files.HandedOut(), c.read_for_the_first_line) << c.name;
  }
}

struct ShapedLine {
  std::string text;
  LineShape shape;
};

std::vector<int32_t> Replaced(const LineShape& shape) { return {shape.Replaced().begin(), shape.Replaced().end()}; }

std::vector<ShapedLine> ShapedLines(TestFileReader& reader) {
  std::vector<ShapedLine> lines;
  while (!reader.AtEnd()) {
    std::string text = reader.ReadLine();
    lines.push_back({std::move(text), reader.LastShape()});
  }
  return lines;
}

void ExpectSameLines(const std::vector<ShapedLine>& got, const std::vector<ShapedLine>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << i;
    EXPECT_EQ(got[i].shape.length, want[i].shape.length) << i;
    EXPECT_EQ(Replaced(got[i].shape), Replaced(want[i].shape)) << i;
    EXPECT_EQ(got[i].shape.starts_replaced, want[i].shape.starts_replaced) << i;
    EXPECT_EQ(got[i].shape.end, want[i].shape.end) << i;
  }
}

TEST(TestFileReaderTest, ReportsEachLinesShape) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<LineEnd> ends;
    std::vector<size_t> lengths;
    std::vector<int32_t> replaced;  // of the last line
  };
  const std::vector<Case> cases = {
      {"every end", "a\r\nbb\rccc\nd", {LineEnd::kCrLf, LineEnd::kCr, LineEnd::kLf, LineEnd::kNone}, {1, 2, 3, 1}, {}},
      {"ctrl-z ends the last line", "ab\x1Azz", {LineEnd::kNone}, {2}, {}},
      {"length before the cut", std::string(300, 'x') + "\r\n", {LineEnd::kCrLf}, {300}, {}},
      {"utf-8 letters count once, a dash has no code", "Жук — жук\n", {LineEnd::kLf}, {9}, {0x2014}},
      {"an ellipsis counts as the three dots it becomes", "Жук…\n", {LineEnd::kLf}, {6}, {0x2026}},
      {"utf-8 C1 control", "a\xC2\x9D\n", {LineEnd::kLf}, {2}, {0x9D}},
      {"broken utf-8 after valid", "\xEF\xBB\xBFж\xC3(\n", {LineEnd::kLf}, {3}, {0xFFFD}},
      {"every replaced character once, in order, past the cut too",
       "ж«" + std::string(300, 'y') + "€—«\n",
       {LineEnd::kLf},
       {305},
       {0x00AB, 0x20AC, 0x2014}},
      {"windows-1251", "\xD2\xE5\xF1\xF2\xF2\xF2 \x98\r\n", {LineEnd::kCrLf}, {8}, {0xFFFD}},
      {"the character that gives the first byte is named first",
       "\u0301— «да»\n",
       {LineEnd::kLf},
       {6},
       {0x2014, 0x0301, 0x00AB, 0x00BB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFileReader reader;
    reader.OpenText(c.bytes);
    const std::vector<ShapedLine> lines = ShapedLines(reader);
    ASSERT_EQ(lines.size(), c.ends.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].shape.end, c.ends[i]) << i;
      EXPECT_EQ(lines[i].shape.length, c.lengths[i]) << i;
    }
    EXPECT_EQ(Replaced(lines.back().shape), c.replaced);
    EXPECT_EQ(lines.back().shape.starts_replaced, lines.back().text.starts_with("\xC4"));
  }
}

std::string Utf16(std::string_view utf8, bool little_endian) { return testing::ToUtf16(utf8, little_endian); }

TEST(TestFileReaderTest, Utf16WithItsByteOrderMarkReadsLikeTheOtherEncodings) {
  const std::string text = "~Столицы\r\n#Где Рим?\r\n?Рим\r\n@3\n-\r😀x\x1Aпосле";
  for (const bool little_endian : {true, false}) {
    SCOPED_TRACE(little_endian ? "LE" : "BE");
    TestFileReader reader;
    reader.OpenText(Utf16(text, little_endian));
    EXPECT_EQ(reader.Encoding(), little_endian ? TextEncoding::kUtf16Le : TextEncoding::kUtf16Be);
    EXPECT_TRUE(reader.HasByteOrderMark());
    const std::vector<ShapedLine> lines = ShapedLines(reader);
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::string> texts = {Cp("~Столицы"), Cp("#Где Рим?"), Cp("?Рим"), "@3", "-", "\xFEx"};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(lines[i].text, texts[i]) << i;
    EXPECT_EQ(lines[0].shape.end, LineEnd::kCrLf);
    EXPECT_EQ(lines[3].shape.end, LineEnd::kLf);
    EXPECT_EQ(lines[4].shape.end, LineEnd::kCr);
    EXPECT_EQ(Replaced(lines[5].shape), std::vector<int32_t>{0x1F600});  // a surrogate pair is one character
    EXPECT_EQ(lines[5].shape.length, 2u);
  }
  // A lone surrogate and an odd byte at the end are broken characters.
  TestFileReader reader;
  reader.OpenText(
      std::string("\xFF\xFE"
                  "a\0\x00\xD8"
                  "b\0\n\0c",
                  11));
  const std::vector<ShapedLine> lines = ShapedLines(reader);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text,
            "a\xFE"
            "b");
  EXPECT_EQ(Replaced(lines[0].shape), std::vector<int32_t>{kBrokenSequence});
  EXPECT_EQ(lines[1].text, "\xFE");
}

TEST(TestFileReaderTest, AFileReadInPiecesGivesTheLinesOfTheWholeText) {
  // Block ends fall inside UTF-8 sequences, surrogate pairs, between CR and LF, and inside a line of 200 000
  // characters; every way of handing out the bytes must give the same lines and shapes.
  std::string utf8 = "\xEF\xBB\xBF";
  for (int i = 0; i < 400; ++i) {
    utf8 += "#Вопрос " + std::to_string(i) + std::string(static_cast<size_t>(i % 5), 'x') + (i % 3 ? "\r\n" : "\n");
    if (i == 200) utf8 += std::string(200000, 'y') + "€\r";
  }
  utf8 += "конец\x1A";
  std::string cp866 = Cp("~Тест\r\n") + std::string(70000, 'q') + "\r\n\r\n" + Cp("#Вопрос\r");
  for (const std::string& bytes : {utf8, cp866, Utf16(utf8.substr(3), true), Utf16(utf8.substr(3), false)}) {
    TestFileReader whole;
    whole.OpenText(bytes);
    const std::vector<ShapedLine> want = ShapedLines(whole);
    for (const std::vector<size_t>& pieces :
         std::vector<std::vector<size_t>>{{1}, {3, 1, 2}, {7}, {65535}, {1 << 20}}) {
      SCOPED_TRACE(pieces.front());
      PieceFileSystem files(bytes, pieces);
      TestFileReader reader;
      ASSERT_TRUE(reader.Open(files, "x.tst"));
      EXPECT_EQ(reader.Encoding(), whole.Encoding());
      ExpectSameLines(ShapedLines(reader), want);
    }
  }
}

// The line rules stated one character at a time, as plainly as they read: the reference the block reader with
// its memchr must agree with.
std::vector<ShapedLine> ReferenceLines(const std::string& bytes) {
  const TextEncoding encoding =
      DetectEncoding(std::string_view(bytes).substr(0, kEncodingSampleBytes), bytes.size() <= kEncodingSampleBytes);
  const bool utf16 = encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
  size_t pos = 0;
  if (encoding == TextEncoding::kUtf8 && bytes.starts_with(kUtf8ByteOrderMark)) pos = 3;
  if (utf16) pos = 2;
  auto unit_at = [&](size_t at) {
    const auto a = static_cast<uint8_t>(bytes[at]);
    const auto b = static_cast<uint8_t>(bytes[at + 1]);
    return encoding == TextEncoding::kUtf16Le ? a | (b << 8) : (a << 8) | b;
  };
  // The next character and whether it is a raw CR, LF or Ctrl-Z of the file.
  auto next = [&](int32_t& ch) {
    if (utf16) {
      if (pos + 1 >= bytes.size()) {
        ++pos;
        ch = -1;
        return;
      }
      const int unit = unit_at(pos);
      pos += 2;
      ch = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF && pos + 1 < bytes.size() && unit_at(pos) >= 0xDC00 &&
          unit_at(pos) <= 0xDFFF) {
        ch = 0x10000 + ((unit - 0xD800) << 10) + (unit_at(pos) - 0xDC00);
        pos += 2;
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        ch = -1;
      }
      return;
    }
    const auto byte = static_cast<uint8_t>(bytes[pos]);
    if (encoding == TextEncoding::kUtf8) {
      ch = DecodeUtf8(bytes, pos);
    } else {
      ++pos;
      ch = encoding == TextEncoding::kWindows1251 ? Windows1251ToUnicode(byte) : byte;
    }
  };
  auto ctrl_z_next = [&] {
    if (utf16) return pos + 1 < bytes.size() && unit_at(pos) == 26;
    return pos < bytes.size() && bytes[pos] == 26;
  };
  std::vector<ShapedLine> lines;
  while (pos < bytes.size() && !ctrl_z_next()) {
    ShapedLine line;
    bool file_ended = false;
    while (pos < bytes.size()) {
      int32_t ch = 0;
      next(ch);
      if (ch == 26) {
        file_ended = true;
        break;
      }
      if (ch == 13) {
        line.shape.end = LineEnd::kCr;
        const bool lf = utf16 ? pos + 1 < bytes.size() && unit_at(pos) == 10 : pos < bytes.size() && bytes[pos] == 10;
        if (lf) {
          pos += utf16 ? 2 : 1;
          line.shape.end = LineEnd::kCrLf;
        }
        break;
      }
      if (ch == 10) {
        line.shape.end = LineEnd::kLf;
        break;
      }
      if (encoding == TextEncoding::kCp866) {
        ++line.shape.length;
        if (line.text.size() < kMaxLineLength) line.text += static_cast<char>(ch);
        continue;
      }
      const bool line_start = line.shape.length == 0;
      const Cp866Spelling spelling = FileCharToCp866(ch, line_start);
      if (spelling.fit != CharFit::kItself) {
        line.shape.NoteReplaced(ch < 0 ? kBrokenSequence : ch, line_start && spelling.size > 0);
      }
      line.shape.length += spelling.size;
      for (const char c : spelling.Text()) {
        if (line.text.size() < kMaxLineLength) line.text += c;
      }
    }
    lines.push_back(line);
    if (file_ended) break;
  }
  return lines;
}

std::string Repeated(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// ReadLineIfMarked against the whole lines: a line whose first character is a marker comes whole, any other as
// that character alone; either way the reader stands at the same next line and tells the same end. With `batch`,
// PassOverLines is asked first for up to that many lines at a time: each line it passes over is one that
// ReadLineIfMarked gives as its first character alone, and the reader stands where ReadLineIfMarked would.
void ExpectMarkedLines(TestFileReader& reader, const std::vector<ShapedLine>& whole, size_t batch = 0) {
  const std::string_view markers = "#\xA6t";  // "#", "ж" (code page 866) and "t"
  std::vector<char> firsts(batch);
  for (size_t i = 0; i < whole.size();) {
    ASSERT_FALSE(reader.AtEnd()) << i;
    const size_t passed = batch == 0 ? 0 : reader.PassOverLines(markers, firsts);
    ASSERT_LE(i + passed, whole.size());
    for (size_t k = 0; k < passed; ++k) {
      const std::string& want = whole[i + k].text;
      ASSERT_FALSE(want.empty()) << i + k;
      EXPECT_EQ(firsts[k], want.front()) << i + k;
      EXPECT_EQ(markers.find(want.front()), std::string_view::npos) << i + k;
    }
    if (passed > 0) {
      EXPECT_EQ(reader.LastShape().end, whole[i + passed - 1].shape.end) << i + passed - 1;
      EXPECT_EQ(reader.LastShape().length, 1U);
      i += passed;
      continue;
    }
    const std::string got = reader.ReadLineIfMarked(markers);
    const ShapedLine& want = whole[i];
    const bool marked = !want.text.empty() && markers.find(want.text.front()) != std::string_view::npos;
    EXPECT_EQ(got, marked ? want.text : want.text.substr(0, 1)) << i;
    EXPECT_EQ(reader.LastShape().end, want.shape.end) << i;
    if (marked) {
      EXPECT_EQ(reader.LastShape().length, want.shape.length) << i;
      EXPECT_EQ(Replaced(reader.LastShape()), Replaced(want.shape)) << i;
    }
    ++i;
  }
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TestFileReaderTest, AgreesWithTheLineRulesReadOneCharacterAtATime) {
  // Random files built from pieces that matter: line ends in every order, Ctrl-Z, letters of each encoding,
  // broken and cut sequences, surrogates, long runs that cross the cut and the blocks.
  const std::vector<std::string> pieces = {
      "\r", "\n", "\r\n", "\x1A", "a", " ", "#", "ж", "€", "😀", "\xC3", "\x80", "\xD0", "\xED\xA0\x80", "\xC2\x9D",
      std::string(300, 'x'), std::string(70000, 'y'), "\xF2\xE5\xF1\xF2", "\x98", Cp("Тест"), std::string(1, '\0'),
      // Look-alikes of other lengths than one, and a dash that turns at a line's start.
      "…", "—", "\u0301", "\u00A0", Repeated("…", 30000),
      // Lines of multi-byte characters longer than a block, so that a
      // block's end falls inside them at every offset.
      Repeated("ж", 35000), Repeated("€", 25000), Repeated("😀", 20000)};
  const std::vector<std::string> starts = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  uint32_t seed = 12345;
  auto random = [&](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 400; ++round) {
    std::string bytes = starts[random(static_cast<uint32_t>(starts.size()))];
    const uint32_t count = random(40);
    for (uint32_t i = 0; i < count; ++i) {
      const std::string& piece = pieces[random(static_cast<uint32_t>(pieces.size()))];
      if (piece.size() > 1000 && random(8) != 0) continue;  // a few large files only
      bytes += piece;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    TestFileReader reader;
    reader.OpenText(bytes);
    ExpectSameLines(ShapedLines(reader), ReferenceLines(bytes));
    PieceFileSystem files(bytes, {1 + random(9), 4096, 1 + random(70000)});
    TestFileReader from_file;
    ASSERT_TRUE(from_file.Open(files, "x.tst"));
    ExpectSameLines(ShapedLines(from_file), ReferenceLines(bytes));
    PieceFileSystem marked_files(bytes, {1 + random(9), 4096, 1 + random(70000)});
    TestFileReader marked;
    ASSERT_TRUE(marked.Open(marked_files, "x.tst"));
    ExpectMarkedLines(marked, ReferenceLines(bytes));
    PieceFileSystem passed_files(bytes, {1 + random(9), 4096, 1 + random(70000)});
    TestFileReader passed;
    ASSERT_TRUE(passed.Open(passed_files, "x.tst"));
    ExpectMarkedLines(passed, ReferenceLines(bytes), 1 + random(300));
  }
}

TEST(TestFileReaderTest, PassesOverLinesOfEachEncodingAsReadLineIfMarkedWould) {
  // Lines that start with a Russian letter, a marker among them ("ж"), a look-alike and a dash, between lines that
  // start with ASCII: passed over in runs where the first character is itself in code page 866 as it lies in the
  // file, read one by one where it is not.
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    for (const char* line : {"жук", "Жук", "#вопрос", "абв где", "-", "t5", "…три", "—тире", "ёж", "!да", "@1"}) {
      lines.push_back(line + std::to_string(i));
    }
  }
  const std::string utf8 = testing::JoinLines(lines, "\r\n");
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
  };
  const std::vector<Case> cases = {
      {"code page 866", testing::JoinLines(testing::InCp866(lines), "\r\n"), TextEncoding::kCp866},
      {"Windows-1251", testing::JoinLines(testing::InWindows1251(lines), "\r\n"), TextEncoding::kWindows1251},
      {"UTF-8", utf8, TextEncoding::kUtf8},
      {"UTF-16", testing::ToUtf16(utf8, true), TextEncoding::kUtf16Le},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const size_t batch : {size_t{1}, size_t{7}, size_t{300}}) {
      TestFileReader reader;
      reader.OpenText(c.bytes);
      ASSERT_EQ(reader.Encoding(), c.encoding);
      ExpectMarkedLines(reader, ReferenceLines(c.bytes), batch);
    }
  }
}

// UTF-16 files made of UTF-16 text (the random files above are random bytes behind a mark, where a line end of
// whole units seldom comes): line ends in every order, Ctrl-Z, markers and letters first, surrogate pairs and lone
// surrogates, a stress mark first, lines longer than a block, an odd byte at the end; read whole, from a file in
// pieces of every size, and for the markers only, where the lines not wanted are passed over unit by unit.
TEST(TestFileReaderTest, Utf16FilesAgreeWithTheLineRulesHoweverTheyAreRead) {
  const std::vector<std::string> pieces = {"\r",
                                           "\n",
                                           "\r\n",
                                           "\x1A",
                                           "a",
                                           " ",
                                           "#",
                                           "t",
                                           "ж",
                                           "Ж",
                                           "€",
                                           "😀",
                                           "\u0301",
                                           "…",
                                           "—",
                                           std::string(300, 'x'),
                                           Repeated("ж", 40000),
                                           Repeated("😀", 20000),
                                           "\u010A",
                                           "\u0D0A"};
  uint32_t seed = 2816;
  auto random = [&](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 300; ++round) {
    const bool little_endian = random(2) == 0;
    std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    const uint32_t count = random(40);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t pick = random(static_cast<uint32_t>(pieces.size()) + 1);
      if (pick == pieces.size()) {  // a lone surrogate, high or low
        const char unit[2] = {static_cast<char>(random(2) == 0 ? 0xD8 : 0xDC), 0x01};
        bytes += little_endian ? std::string{unit[1], unit[0]} : std::string(unit, 2);
        continue;
      }
      const std::string& piece = pieces[pick];
      if (piece.size() > 1000 && random(6) != 0) continue;  // a few large files only
      bytes += Utf16(piece, little_endian);
    }
    if (random(5) == 0) bytes += 'z';  // an odd byte at the end
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<ShapedLine> want = ReferenceLines(bytes);
    TestFileReader reader;
    reader.OpenText(bytes);
    ExpectSameLines(ShapedLines(reader), want);
    PieceFileSystem files(bytes, {1 + random(9), 4096, 1 + random(70000)});
    TestFileReader from_file;
    ASSERT_TRUE(from_file.Open(files, "x.tst"));
    ExpectSameLines(ShapedLines(from_file), want);
    PieceFileSystem marked_files(bytes, {1 + random(3), 1 + random(9), 1 + random(70000)});
    TestFileReader marked;
    ASSERT_TRUE(marked.Open(marked_files, "x.tst"));
    ExpectMarkedLines(marked, want);
    PieceFileSystem passed_files(bytes, {1 + random(3), 1 + random(9), 1 + random(70000)});
    TestFileReader passed;
    ASSERT_TRUE(passed.Open(passed_files, "x.tst"));
    ExpectMarkedLines(passed, want, 1 + random(300));
  }
}

}  // namespace
}  // namespace kit
