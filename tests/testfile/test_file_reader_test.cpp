#include "testfile/test_file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/real_file_system.h"
#include "support/temp_directory.h"
#include "base/program_exit.h"
#include "support/fake_devices.h"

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
  testing::TempDirectory dir;
  // Lines of UTF-8 letters placed so that block boundaries fall inside characters and between CR and LF.
  std::string text = "\xEF\xBB\xBF";
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string line = "#Вопрос номер " + std::to_string(i) + std::string(static_cast<size_t>(i % 7), 'x');
    text += line + "\r\n";
    expected.push_back(Cp(line));
  }
  const auto path = dir.Write("big.tst", text);
  TestFileReader reader;
  ASSERT_TRUE(reader.Open(Files(), path.string()));
  EXPECT_EQ(reader.Encoding(), TextEncoding::kUtf8);
  EXPECT_EQ(AllLines(reader), expected);
}

TEST(TestFileReaderTest, OpenFailsOnMissingFilesAndDirectories) {
  testing::TempDirectory dir;
  std::filesystem::create_directory(dir.Path() / "x.tst");
  TestFileReader reader;
  EXPECT_FALSE(reader.Open(Files(), (dir.Path() / "missing.tst").string()));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.Open(Files(), (dir.Path() / "x.tst").string()));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TestFileReaderTest, HugeLineIsCutAndTheRestSkipped) {
  testing::TempDirectory dir;
  const auto path = dir.Write("huge.tst", "~Тест\r\n" + std::string(1 << 20, 'y') + "\r\n-\r\n");
  TestFileReader reader;
  ASSERT_TRUE(reader.Open(Files(), path.string()));
  EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"~\x92\xA5\xE1\xE2", std::string(255, 'y'), "-"}));
}

}  // namespace
}  // namespace kit
