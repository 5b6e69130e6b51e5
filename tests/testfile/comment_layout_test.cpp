#include "testfile/comment_layout.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Cp;

TestIndex Thresholds(std::vector<int16_t> thresholds) {
  TestIndex index;
  index.CommentCount = static_cast<int16_t>(thresholds.size());
  for (size_t i = 0; i < thresholds.size(); ++i) index.CommentThreshold[i + 1] = thresholds[i];
  return index;
}

TEST(FindCommentBlock, TheBlockWhoseRangeHoldsTheScore) {
  const TestIndex index = Thresholds({2, 5});
  struct Case {
    int16_t score;
    int block;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{6, 0}, Case{0, 0}, Case{-3, 0}}) {
    EXPECT_EQ(FindCommentBlock(index, c.score), c.block) << c.score;
  }
  EXPECT_EQ(FindCommentBlock(TestIndex{}, 1), 0) << "no blocks";
}

// A reader over code page 866 lines ended by CR LF.
void Over(TestFileReader& reader, const std::vector<std::string>& utf8_lines) {
  std::string bytes;
  for (const std::string& line : utf8_lines) bytes += Cp(line) + "\r\n";
  reader.OpenText(bytes);
}

TEST(BuildCommentLines, FileLinesRunTogetherAndBreakAt65Columns) {
  const std::string word = "abcdefghi ";  // 10 columns
  std::string six_words;
  for (int i = 0; i < 6; ++i) six_words += word;
  TestFileReader reader;
  Over(reader, {"skipped", "Отлично!", "", six_words + "abcd", "tail", "not in the block"});
  const std::vector<std::string> lines = BuildCommentLines(reader, 2, 5);
  // "Отлично!" and its joining blank take 9 columns, the empty line one more; the sixth word would end at 70.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Cp("Отлично!") + "  " + word + word + word + word + word);
  EXPECT_EQ(lines[1], word + "abcd tail ");
}

TEST(BuildCommentLines, EmptyRangeGivesOneEmptyLine) {
  TestFileReader reader;
  Over(reader, {"^5", "-"});
  EXPECT_EQ(BuildCommentLines(reader, 2, 1), std::vector<std::string>{""});
}

TEST(BuildCommentLines, CutAtAHundredLines) {
  std::vector<std::string> file;
  for (int i = 0; i < 150; ++i)
    file.push_back(std::string(19, 'x') + " " + std::string(19, 'y') + " " + std::string(19, 'z'));
  TestFileReader reader;
  Over(reader, file);
  const std::vector<std::string> lines = BuildCommentLines(reader, 1, 150);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[99].substr(0, 19), std::string(19, 'x'));
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

TEST(ReadCommentBlock, NothingWhenTheFileNoLongerReachesTheBlock) {
  struct Case {
    const char* text;
    int first, last;
    bool readable;
  };
  const Case cases[] = {
      {"^1\r\na\r\nb\r\n", 2, 3, true},
      {"^1\r\na\r\n", 2, 3, false},  // shorter than at the scan
      {"", 2, 3, false},             // emptied
      {"^1\r\n-\r\n", 2, 1, true},   // an empty block keeps its head
      {"", 2, 1, false},
  };
  for (const Case& c : cases) {
    TestFileReader reader;
    reader.OpenText(c.text);
    EXPECT_EQ(ReadCommentBlock(reader, c.first, c.last).has_value(), c.readable) << c.text;
  }
}

}  // namespace
}  // namespace kit
