#include "testfile/word_layout.h"

#include <gtest/gtest.h>

#include "run/question_screen.h"
#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Cp;

TEST(SplitWords, EachWordKeepsItsBlankAndExtraBlanksAreSlots) {
  struct Case {
    const char* text;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      {"", {""}},
      {"ab", {"ab"}},
      {"ab cd", {"ab ", "cd"}},
      {"ab ", {"ab ", ""}},
      {"a  b", {"a ", " ", "b"}},
      // A slot keeps 20 characters: the tail of a long word goes, its blank with it, and the next word joins it.
      {"abcdefghijklmnopqrstuvwxy z", {"abcdefghijklmnopqrst", "z"}},
      {"abcdefghijklmnopqrs z", {"abcdefghijklmnopqrs ", "z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitWords(c.text), c.slots) << c.text;
}

TEST(SplitWords, StopsAtTheLastSlot) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "w ";
  EXPECT_EQ(SplitWords(text).size(), 45u);
  EXPECT_EQ(SplitWords(text, 2).size(), 44u);
  EXPECT_EQ(SplitWords(text).back(), "w ");
}

TEST(LineBreaker, BreaksPastTheWidthAndAtTheWidthWhenTheNextWordWouldNotFit) {
  struct Case {
    const char* name;
    std::vector<size_t> lengths;
    std::vector<bool> breaks;
  };
  // Width 10.
  const Case cases[] = {
      {"fits", {4, 4}, {false, false}},
      {"ends past the width", {6, 5}, {false, true}},
      {"ends at the width while the next would not fit: moves on itself", {6, 4, 3}, {false, true, false}},
      {"ends at the width, next is empty", {6, 4, 0}, {false, false, false}},
      {"after a break the column restarts with the word", {8, 8, 2}, {false, true, false}},
  };
  for (const Case& c : cases) {
    LineBreaker breaker(10);
    for (size_t k = 0; k < c.lengths.size(); ++k) {
      const size_t next = k + 1 < c.lengths.size() ? c.lengths[k + 1] : 0;
      EXPECT_EQ(breaker.BreaksBefore(c.lengths[k], next), c.breaks[k]) << c.name << " slot " << k;
    }
  }
}

// `count` words of nine letters and a blank, then `tail` more letters.
std::string Words(int count, int tail = 0) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "abcdefghi ";
  return text + std::string(static_cast<size_t>(tail), 'z');
}

TEST(QuestionWindowRows, ByLengthAndByEarlyBreaks) {
  // Six words of 19 letters and a blank, then 18 letters: 138 characters, three to a row.
  std::string breaks_early;
  for (int i = 0; i < 6; ++i) breaks_early += std::string(19, 'x') + " ";
  breaks_early += std::string(18, 'y');
  struct Case {
    const char* name;
    std::string text;
    int rows;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"one character", "x", 1},
      {"69 characters", Words(6, 9), 1},
      {"70 characters", Words(7), 2},
      {"139 characters", Words(13, 9), 3},
      {"138 characters whose words break early", breaks_early, 3},
      {"138 characters in words of ten break at 60", Words(13, 8), 3},
      {"255 characters in rows of 68",
       [] {
         const std::string row =
             std::string(19, 'x') + " " + std::string(19, 'x') + " " + std::string(19, 'x') + " abcdefg ";
         return row + row + row + std::string(19, 'x') + " " + std::string(19, 'x') + " abcdefghijk";
       }(),
       4},
  };
  for (const Case& c : cases) EXPECT_EQ(QuestionWindowRows(c.text), c.rows) << c.name << " (" << c.text.size() << ")";
}

TEST(QuestionWindowRows, OneRowWordsOfMaximalBreaksStillFit) {
  // 13 words of 19 letters and a blank: three fit a row (60), the fourth would end at 80.
  std::string text;
  for (int i = 0; i < 12; ++i) text += std::string(19, 'x') + " ";
  EXPECT_EQ(text.size(), 240u);
  EXPECT_EQ(QuestionWindowRows(text), 4);
  EXPECT_EQ(LaidOutRows(SplitWords(text), kQuestionWidth), 4);
  text += std::string(14, 'y');
  EXPECT_EQ(QuestionWindowRows(text), 5) << "a fifth row for the last word, although 254 characters make four";
}

TEST(QuestionHeader, RemainingCountForms) {
  struct Case {
    int remaining;
    const char* tail;
  };
  const Case cases[] = {
      {0, "Осталось 0 вопросов."},    {1, "Остался 1 вопрос."},      {2, "Осталось 2 вопроса."},
      {4, "Осталось 4 вопроса."},     {5, "Осталось 5 вопросов."},   {11, "Осталось 11 вопросов."},
      {14, "Осталось 14 вопросов."},  {20, "Осталось 20 вопросов."}, {21, "Остался 21 вопрос."},
      {22, "Осталось 22 вопроса."},   {25, "Осталось 25 вопросов."}, {111, "Остался 111 вопрос."},
      {112, "Осталось 112 вопроса."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestionHeader(3, c.remaining), Cp(std::string("Вопрос N3. ") + c.tail)) << c.remaining;
  }
}

TEST(MainFrameTitle, LongNamesAreShortenedToFitBetweenBlanks) {
  EXPECT_EQ(MainFrameTitle("capitals.tst"), "capitals.tst");
  EXPECT_EQ(MainFrameTitle(std::string(75, 'a')), std::string(75, 'a'));
  EXPECT_EQ(MainFrameTitle(std::string(76, 'a')), std::string(72, 'a') + "...");
}

}  // namespace
}  // namespace kit
