#include "grader/grader_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/program_exit.h"
#include "support/fake_devices.h"

namespace kit::testing {
namespace {

constexpr uint8_t kYellowOnMagenta = 0x5E;
constexpr uint8_t kWhiteOnMagenta = 0x5F;

const char kTPrompt[] = "Введите общее число вопросов в тесте T=";
const char kNPrompt[] = "Введите число набранных Вами баллов N=";
const char kRepeatQuestion[] = "Повторить программу? Да - 1; Нет - Любое другое число.";
const char kNotAWholeNumber[] = "Нужно целое число от -32768 до 32767.";
const char kTooFewQuestions[] = "Число вопросов должно быть не меньше 1.";

class GraderTest : public ::testing::Test {
 protected:
  // Runs grader on `keys`: its exit code, or nothing when it was still waiting for a key at the end of the script
  // (the screen then stays as the pupil sees it).
  std::optional<int> Run(const Keys& keys) {
    machine.keyboard.Push(keys);
    try {
      return RunGrader(machine.console);
    } catch (const KeysRanOut&) {
      return std::nullopt;
    }
  }
  std::string Row(int row) { return TrimmedRow(machine.video, row); }
  uint8_t Attr(int column, int row) { return machine.video.Attr(0, column, row); }
  // The attribute of every cell of `row` from `first` to `last`, or 0 where they differ.
  uint8_t RowAttr(int row, int first = 1, int last = 80) {
    const uint8_t attr = Attr(first, row);
    for (int column = first; column <= last; ++column) {
      if (Attr(column, row) != attr) return 0;
    }
    return attr;
  }

  TestMachine machine;
};

TEST_F(GraderTest, OnePassReadsOneNumberALine) {
  EXPECT_EQ(Run(Keys().Text("10").Enter().Text("7").Enter()), std::nullopt);
  EXPECT_TRUE(machine.display.entered);
  EXPECT_FALSE(Row(1).empty());
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "Требования к оценке:");
  EXPECT_EQ(Row(4), "Если Вы набрали менее 50% баллов, то Ваша оценка - 2.");
  EXPECT_EQ(Row(5), "Если Вы набрали более 50%, но менее 66% баллов, то Ваша оценка - 3.");
  EXPECT_EQ(Row(6), "Если Вы набрали не меньше 66%, но меньше 90% баллов, то Ваша оценка - 4.");
  EXPECT_EQ(Row(7), "Если Вы набрали не менее 90% баллов, то Ваша оценка - 5.");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(9), "Для определения Вашей оценки сделайте следующие операции:");
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(RowAttr(row), kYellowOnMagenta) << "row " << row;
  EXPECT_EQ(Row(10), std::string(kTPrompt) + "10");
  EXPECT_EQ(Row(11), std::string(kNPrompt) + "7");
  EXPECT_EQ(Row(12), "Ваша оценка - 4.");
  EXPECT_EQ(RowAttr(12, 1, 16), 0x5B);  // light cyan on magenta
  EXPECT_EQ(Row(13), kRepeatQuestion);
  EXPECT_EQ(RowAttr(13, 1, 54), kWhiteOnMagenta);
  EXPECT_EQ(Row(14), "");
  for (int row = 14; row <= 25; ++row) EXPECT_EQ(RowAttr(row) >> 4, 5) << "row " << row;  // all magenta
  EXPECT_EQ(machine.console.CursorRow(), 14);
  EXPECT_EQ(machine.console.CursorColumn(), 1);
}

struct MarkCase {
  const char* t;
  const char* n;
  char mark;
  uint8_t color;
};

TEST_F(GraderTest, MarksAndTheirColours) {
  const MarkCase cases[] = {
      {"10", "4", '2', 12},        {"10", "5", '3', 13},   {"10", "6", '3', 13},        {"10", "7", '4', 11},
      {"10", "8", '4', 11},        {"10", "9", '5', 10},   {"10", "12", '5', 10},       {"50", "33", '4', 11},
      {"50", "32", '3', 13},       {"10", "-3", '2', 12},  {"1", "0", '2', 12},         {"1", "1", '5', 10},
      {"100", "90", '5', 10},      {"100", "89", '4', 11}, {"32767", "32767", '5', 10}, {"32767", "-32768", '2', 12},
      {"32767", "21627", '4', 11},  // 66.003 %: 100 N and 66 T need more than 16 bits
  };
  for (const MarkCase& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Push(Keys().Text(c.t).Enter().Text(c.n).Enter());
    EXPECT_THROW(RunGrader(fresh.console), KeysRanOut);
    const std::string where = std::string("T=") + c.t + " N=" + c.n;
    EXPECT_EQ(TrimmedRow(fresh.video, 12), std::string("Ваша оценка - ") + c.mark + ".") << where;
    EXPECT_EQ(fresh.video.Attr(0, 1, 12), 0x50 | c.color) << where;
    EXPECT_EQ(TrimmedRow(fresh.video, 13), kRepeatQuestion) << where;  // one mark line only
  }
}

TEST_F(GraderTest, TwoNumbersOnTheTLineLeaveTheMarkOnTheNRow) {
  EXPECT_EQ(Run(Keys().Text("20 15").Enter()), std::nullopt);
  EXPECT_EQ(Row(10), std::string(kTPrompt) + "20 15");
  EXPECT_EQ(Row(11), std::string(kNPrompt) + "Ваша оценка - 4.");
  EXPECT_EQ(Attr(39, 11), 0x5B);
  EXPECT_EQ(Row(12), kRepeatQuestion);
}

TEST_F(GraderTest, RepeatAnswersOtherThanOneEndOnABlackScreen) {
  for (const char* answer : {"2", "0", "-1", "2 1"}) {
    TestMachine fresh;
    fresh.keyboard.Push(Keys().Text("10").Enter().Text("7").Enter().Text(answer).Enter());
    EXPECT_EQ(RunGrader(fresh.console), 0) << answer;
    EXPECT_EQ(fresh.keyboard.Remaining(), 0u);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(fresh.video.Char(0, column, row), ' ') << answer;
        ASSERT_EQ(fresh.video.Attr(0, column, row), 0x07) << answer;
      }
    }
    EXPECT_EQ(fresh.console.CursorRow(), 1);
    EXPECT_EQ(fresh.console.CursorColumn(), 1);
  }
}

TEST_F(GraderTest, RepeatOneStartsAgainAndDropsTheRestOfItsLine) {
  for (const char* answer : {"1", "1 2", "+1 5 abc"}) {
    TestMachine fresh;
    fresh.keyboard.Push(Keys().Text("10").Enter().Text("4").Enter().Text(answer).Enter());
    EXPECT_THROW(RunGrader(fresh.console), KeysRanOut) << answer;
    // A fresh screen waits for T: had the 2 been kept, it would be T and the N prompt would show.
    EXPECT_EQ(TrimmedRow(fresh.video, 3), "Требования к оценке:") << answer;
    EXPECT_EQ(TrimmedRow(fresh.video, 10), kTPrompt) << answer;
    EXPECT_EQ(TrimmedRow(fresh.video, 11), "") << answer;
    EXPECT_EQ(TrimmedRow(fresh.video, 12), "") << answer;
    EXPECT_EQ(fresh.video.Attr(0, 1, 12), kYellowOnMagenta) << answer;
    EXPECT_EQ(fresh.console.CursorColumn(), 40);
  }
  EXPECT_EQ(Run(Keys().Text("10").Enter().Text("4").Enter().Text("1").Enter().Text("10").Enter().Text("9").Enter()),
            std::nullopt);
  EXPECT_EQ(Row(12), "Ваша оценка - 5.");
}

TEST_F(GraderTest, AnEmptyLineKeepsWaitingOneRowLower) {
  EXPECT_EQ(Run(Keys().Enter().Enter().Text("10").Enter().Text("7").Enter()), std::nullopt);
  EXPECT_EQ(Row(10), kTPrompt);
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(Row(12), "10");
  EXPECT_EQ(Row(13), std::string(kNPrompt) + "7");
  EXPECT_EQ(Row(14), "Ваша оценка - 4.");
}

struct RefusedT {
  const char* typed;
  const char* message;
};

TEST_F(GraderTest, RefusedTIsAskedAgainOnTheNextRow) {
  const RefusedT cases[] = {
      {"abc", kNotAWholeNumber},    {"7.5", kNotAWholeNumber},    {"5x", kNotAWholeNumber},
      {"40000", kNotAWholeNumber},  {"-32769", kNotAWholeNumber}, {"0", kTooFewQuestions},
      {"-10 -6", kTooFewQuestions},  // the -6 goes with the refused line: no two marks at once
  };
  for (const RefusedT& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Push(Keys().Text(c.typed).Enter().Text("10").Enter().Text("7").Enter());
    EXPECT_THROW(RunGrader(fresh.console), KeysRanOut) << c.typed;
    EXPECT_EQ(TrimmedRow(fresh.video, 10), std::string(kTPrompt) + c.typed);
    EXPECT_EQ(TrimmedRow(fresh.video, 11), c.message) << c.typed;
    EXPECT_EQ(fresh.video.Attr(0, 1, 11), kWhiteOnMagenta) << c.typed;
    EXPECT_EQ(TrimmedRow(fresh.video, 12), std::string(kTPrompt) + "10") << c.typed;
    EXPECT_EQ(fresh.video.Attr(0, 1, 12), kYellowOnMagenta) << c.typed;
    EXPECT_EQ(TrimmedRow(fresh.video, 13), std::string(kNPrompt) + "7") << c.typed;
    EXPECT_EQ(TrimmedRow(fresh.video, 14), "Ваша оценка - 4.") << c.typed;
    EXPECT_EQ(TrimmedRow(fresh.video, 15), kRepeatQuestion) << c.typed;
  }
}

TEST_F(GraderTest, RefusedNDropsItsLineAndIsAskedAgain) {
  EXPECT_EQ(Run(Keys().Text("10").Enter().Text("abc 8").Enter().Text("7").Enter()), std::nullopt);
  EXPECT_EQ(Row(11), std::string(kNPrompt) + "abc 8");
  EXPECT_EQ(Row(12), kNotAWholeNumber);
  EXPECT_EQ(Row(13), std::string(kNPrompt) + "7");  // the 8 was dropped with the bad item
  EXPECT_EQ(Row(14), "Ваша оценка - 4.");
}

TEST_F(GraderTest, ABadItemLeftOnTheTLineIsRefusedOnARowOfItsOwn) {
  EXPECT_EQ(Run(Keys().Text("10 5x").Enter().Text("9").Enter()), std::nullopt);
  EXPECT_EQ(Row(10), std::string(kTPrompt) + "10 5x");
  EXPECT_EQ(Row(11), kNPrompt);
  EXPECT_EQ(Row(12), kNotAWholeNumber);
  EXPECT_EQ(Row(13), std::string(kNPrompt) + "9");
  EXPECT_EQ(Row(14), "Ваша оценка - 5.");
}

TEST_F(GraderTest, RefusedRepeatAnswerAsksTheQuestionAgain) {
  EXPECT_EQ(Run(Keys().Text("10").Enter().Text("7").Enter().Text(Cp("да")).Enter()), std::nullopt);
  EXPECT_EQ(Row(14), "да");
  EXPECT_EQ(Row(15), kNotAWholeNumber);
  EXPECT_EQ(Row(16), kRepeatQuestion);
  EXPECT_EQ(Attr(1, 16), kWhiteOnMagenta);
  EXPECT_EQ(machine.console.CursorRow(), 17);

  TestMachine again;
  again.keyboard.Push(Keys().Text("10").Enter().Text("7").Enter().Text("99999").Enter().Text("2").Enter());
  EXPECT_EQ(RunGrader(again.console), 0);  // 99999 is not taken as its low 16 bits
}

TEST_F(GraderTest, CtrlCEndsTheProgramAtAPrompt) {
  machine.keyboard.Push(Keys().Text("1").Key(3));
  try {
    RunGrader(machine.console);
    FAIL() << "Ctrl+C did not end grader";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, kExitBreak);
  }
}

}  // namespace
}  // namespace kit::testing
