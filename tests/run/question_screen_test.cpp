// The question screen as the pupil sees it while the first key is awaited.

#include "run/question_screen.h"

#include <gtest/gtest.h>

#include "run/run_fixture.h"

namespace kit {
namespace {

using testing::Keys;
using testing::RunFixture;

constexpr uint8_t kWhiteOnBlue = 0x1F;
constexpr uint8_t kWhiteOnGreen = 0x2F;
constexpr uint8_t kWhiteOnMagenta = 0x5F;
constexpr uint8_t kBlackOnGrey = 0x70;

std::string Repeat(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

std::vector<std::string> OneQuestion(const std::string& text, const std::vector<std::string>& options) {
  std::vector<std::string> lines = {"~Тест", "#" + text};
  for (const std::string& option : options) {
    lines.push_back("!" + option);
    lines.push_back("@1");
  }
  lines.push_back("-");
  return lines;
}

TEST(QuestionScreen, ListQuestionOfTheExample) {
  RunFixture f;
  f.UseTest(testing::ExampleTestLines());
  ASSERT_FALSE(f.Run(Keys()));

  EXPECT_EQ(f.Row(1), std::string(24, ' ') + "Вопрос N1. Остался 1 вопрос.");
  EXPECT_EQ(f.Attr(25, 1), kBlackOnGrey);
  for (int column : {1, 80}) EXPECT_EQ(f.Attr(column, 1) >> 4, 7) << column;

  EXPECT_EQ(testing::RowText(f.machine.video, 2, 1, 3), "╔══");
  EXPECT_EQ(testing::RowText(f.machine.video, 2, 33, 46), " capitals.tst ");
  EXPECT_EQ(testing::RowText(f.machine.video, 2, 79, 80), "═╗");
  EXPECT_EQ(testing::RowText(f.machine.video, 24, 1, 2), "╚═");
  EXPECT_EQ(f.Attr(40, 2), kWhiteOnBlue);

  EXPECT_EQ(testing::RowText(f.machine.video, 3, 5, 6), "┌─");
  EXPECT_EQ(testing::RowText(f.machine.video, 3, 76, 76), "┐");
  EXPECT_EQ(testing::RowText(f.machine.video, 4, 5, 44), "│Какой город является столицей Франции? ");
  EXPECT_EQ(testing::RowText(f.machine.video, 5, 5, 6), "└─");
  EXPECT_EQ(f.Attr(6, 4), kWhiteOnMagenta);
  EXPECT_EQ(f.Attr(77, 4), 0x07) << "shadow";
  EXPECT_EQ(f.Attr(78, 6), 0x07) << "shadow";

  EXPECT_EQ(testing::RowText(f.machine.video, 8, 2, 10), " 1. Лион ");
  EXPECT_EQ(testing::RowText(f.machine.video, 9, 2, 11), " 2. Париж ");
  EXPECT_EQ(testing::RowText(f.machine.video, 10, 2, 13), " 3. Марсель ");
  EXPECT_EQ(f.Attr(2, 8), kWhiteOnGreen) << "the number is part of the highlight";
  EXPECT_EQ(f.Attr(9, 8), kWhiteOnGreen);
  EXPECT_EQ(f.Attr(10, 8), kWhiteOnBlue);
  EXPECT_EQ(f.Attr(2, 9), kWhiteOnBlue);

  EXPECT_EQ(f.Row(25), " F1 Помощь  Alt+X Выход  Alt+N Другой тест  ←↑↓→ Выбор  ◄─┘ Ввод");
  EXPECT_FALSE(f.machine.display.cursor.visible);
}

TEST(QuestionScreen, TypedQuestionShowsTheAnswerField) {
  RunFixture f;
  f.UseTest(testing::ExampleTestLines());
  ASSERT_FALSE(f.Run(Keys().Enter()));

  EXPECT_EQ(f.Row(1), std::string(24, ' ') + "Вопрос N2. Осталось 0 вопросов.");
  EXPECT_EQ(testing::RowText(f.machine.video, 4, 6, 38), "Напишите название столицы Италии.");
  EXPECT_EQ(testing::RowText(f.machine.video, 11, 27, 54), "╔" + Repeat("═", 9) + " Ответ " + Repeat("═", 10) + "╗");
  EXPECT_EQ(testing::RowText(f.machine.video, 12, 27, 54), "║" + std::string(26, ' ') + "║");
  EXPECT_EQ(f.Attr(29, 12), kBlackOnGrey);
  EXPECT_EQ(f.Attr(56, 12), 0x07) << "shadow";
  EXPECT_EQ(testing::RowText(f.machine.video, 8, 2, 4), "   ") << "no list";
  EXPECT_EQ(f.Row(25), " F1 Помощь  Alt+X Выход  Alt+N Другой тест  ◄─┘ Ввод");
  const CursorState cursor = f.machine.display.cursor;
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.column, 29);
  EXPECT_EQ(cursor.row, 12);
}

TEST(QuestionScreen, WindowHeightFollowsTheText) {
  struct Case {
    const char* name;
    std::string text;
    int frame_bottom;
  };
  std::string seventy;
  for (int i = 0; i < 7; ++i) seventy += "abcdefghi ";
  const Case cases[] = {
      {"empty", "", 4},
      {"69 characters", seventy.substr(0, 69), 5},
      {"70 characters", seventy, 6},
  };
  for (const Case& c : cases) {
    RunFixture f;
    f.UseTest(OneQuestion(c.text, {"Да", "Нет"}));
    ASSERT_FALSE(f.Run(Keys()));
    const auto& video = f.machine.video;
    EXPECT_EQ(testing::RowText(video, 3, 5, 5), "┌") << c.name;
    EXPECT_EQ(testing::RowText(video, c.frame_bottom, 5, 5), "└") << c.name;
    EXPECT_EQ(testing::RowText(video, c.frame_bottom, 76, 76), "┘") << c.name;
    // The answer area starts two rows below the frame: one for the shadow, one blank.
    EXPECT_EQ(testing::RowText(video, c.frame_bottom + 3, 2, 8), " 1. Да ") << c.name;
    EXPECT_EQ(testing::RowText(video, c.frame_bottom + 2, 2, 8), "       ") << c.name;
  }
}

TEST(QuestionScreen, WordEndingAtColumn69MovesOnWhenTheNextWouldNotFit) {
  // 6 words of ten and one of nine: the seventh ends at column 69, "next" would end past it.
  std::string text;
  for (int i = 0; i < 6; ++i) text += "abcdefghi ";
  text += "abcdefgh next";
  RunFixture f;
  f.UseTest(OneQuestion(text, {"Да"}));
  ASSERT_FALSE(f.Run(Keys()));
  EXPECT_EQ(testing::RowText(f.machine.video, 4, 6, 75), text.substr(0, 60) + std::string(10, ' '));
  EXPECT_EQ(testing::RowText(f.machine.video, 5, 6, 18), "abcdefgh next");
}

TEST(QuestionScreen, OptionLongerThan77ColumnsContinuesOnTheNextRow) {
  std::string option;
  for (int i = 0; i < 8; ++i) option += "abcdefghi ";  // " 1. " and seven words make 74; the eighth ends at 84
  RunFixture f;
  f.UseTest(OneQuestion("Вопрос", {option, "Нет"}));
  ASSERT_FALSE(f.Run(Keys()));
  const auto& video = f.machine.video;
  EXPECT_EQ(testing::RowText(video, 8, 2, 79), " 1. " + option.substr(0, 70) + std::string(4, ' '));
  EXPECT_EQ(testing::RowText(video, 9, 2, 12), "abcdefghi  ");
  EXPECT_EQ(testing::RowText(video, 10, 2, 8), " 2. Нет");
  EXPECT_EQ(f.Attr(75, 8), kWhiteOnGreen);
  EXPECT_EQ(f.Attr(2, 9), kWhiteOnGreen) << "the continuation is highlighted too";
  EXPECT_EQ(f.Attr(76, 8), kWhiteOnBlue);
}

std::vector<std::string> NumberedOptions(int count) {
  std::vector<std::string> options;
  for (int i = 1; i <= count; ++i) options.push_back("Вариант " + std::to_string(i));
  return options;
}

TEST(QuestionScreen, ListThatJustFillsTheAreaDoesNotScroll) {
  RunFixture f;
  f.UseTest(OneQuestion("Вопрос", NumberedOptions(16)));  // the area is rows 8 to 23
  ASSERT_FALSE(f.Run(Keys().Down()));
  EXPECT_EQ(f.Row(8), "║ 1. Вариант 1" + std::string(65, ' ') + "║");
  EXPECT_EQ(testing::RowText(f.machine.video, 23, 2, 16), " 16. Вариант 16");
  EXPECT_EQ(f.Attr(2, 9), kWhiteOnGreen);
  EXPECT_EQ(testing::RowText(f.machine.video, 24, 1, 2), "╚═");
}

TEST(QuestionScreen, ListLongerThanTheAreaShowsThePageThatHoldsTheHighlight) {
  RunFixture f;
  f.UseTest(OneQuestion("Вопрос", NumberedOptions(20)));
  // PgDn: option 20, on the second page; Down: option 1, back on the first; Up: option 20 again.
  ASSERT_FALSE(f.Run(Keys().PgDn().Down().Up()));

  const testing::ShownScreen& first = f.Before(0);
  EXPECT_EQ(first.Text(8, 2, 14), " 1. Вариант 1");
  EXPECT_EQ(first.Text(23, 2, 16), " 16. Вариант 16");
  EXPECT_EQ(first.Attr(2, 8), kWhiteOnGreen);

  const testing::ShownScreen& second = f.Before(2);
  EXPECT_EQ(second.Text(8, 2, 16), " 17. Вариант 17");
  EXPECT_EQ(second.Text(11, 2, 16), " 20. Вариант 20");
  EXPECT_EQ(second.Attr(2, 11), kWhiteOnGreen);
  for (int row = 12; row <= 23; ++row) {
    EXPECT_EQ(second.Text(row, 2, 79), std::string(78, ' ')) << row;
    EXPECT_EQ(second.Attr(40, row), kWhiteOnBlue) << row;
  }

  EXPECT_EQ(f.Before(4).Text(8, 2, 14), " 1. Вариант 1");
  EXPECT_EQ(f.Before(4).Attr(2, 8), kWhiteOnGreen);
  EXPECT_EQ(testing::RowText(f.machine.video, 11, 2, 16), " 20. Вариант 20");
  EXPECT_EQ(f.Attr(2, 11), kWhiteOnGreen);
}

}  // namespace
}  // namespace kit
