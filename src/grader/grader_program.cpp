#include "grader/grader_program.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/cp866.h"
#include "base/school_mark.h"
#include "screen/number_input.h"

namespace kit {
namespace {

constexpr int kRulesColor = 14;    // yellow
constexpr int kScreenBack = 5;     // magenta
constexpr int kRepeatColor = 15;   // white
constexpr int kRefusalColor = 15;  // white reads well on magenta, and no mark line uses it
constexpr int kEndBack = 0;
constexpr int kEndColor = 7;

constexpr std::array<std::string_view, 9> kRules = {
    "Калькулятор школьной оценки по результатам теста"_cp,
    ""_cp,
    "Требования к оценке:"_cp,
    "Если Вы набрали менее 50% баллов, то Ваша оценка - 2."_cp,
    "Если Вы набрали более 50%, но менее 66% баллов, то Ваша оценка - 3."_cp,
    "Если Вы набрали не меньше 66%, но меньше 90% баллов, то Ваша оценка - 4."_cp,
    "Если Вы набрали не менее 90% баллов, то Ваша оценка - 5."_cp,
    ""_cp,
    "Для определения Вашей оценки сделайте следующие операции:"_cp,
};

constexpr std::string_view kNotAWholeNumber = "Нужно целое число от -32768 до 32767."_cp;
constexpr std::string_view kTooFewQuestions = "Число вопросов должно быть не меньше 1."_cp;

// One mark line: its colour is set whether or not the line is written, and each test stands on its own.
struct MarkLine {
  int color;
  bool (*earned)(int32_t n, int32_t t);
  std::string_view text;
};

constexpr std::array<MarkLine, 4> kMarkLines = {{
    {12, [](int32_t n, int32_t t) { return BelowHalf(n, t); }, "Ваша оценка - 2."_cp},
    {13, [](int32_t n, int32_t t) { return !BelowHalf(n, t) && BelowTwoThirds(n, t); }, "Ваша оценка - 3."_cp},
    {11, [](int32_t n, int32_t t) { return !BelowTwoThirds(n, t) && BelowNineTenths(n, t); }, "Ваша оценка - 4."_cp},
    {10, [](int32_t n, int32_t t) { return !BelowNineTenths(n, t); }, "Ваша оценка - 5."_cp},
}};

// A question and what it accepts.
struct Question {
  int color;
  std::string_view text;
  bool own_row;                // written with a line end, the answer typed on the row below
  int16_t minimum;             // the least value accepted
  std::string_view too_small;  // said when a number below `minimum` is typed
};

constexpr Question kQuestionsAsked = {kRulesColor, "Введите общее число вопросов в тесте T="_cp, false, 1,
                                      kTooFewQuestions};
constexpr Question kPointsAsked = {kRulesColor, "Введите число набранных Вами баллов N="_cp, false, -32768, {}};
constexpr Question kRepeatAsked = {
    kRepeatColor, "Повторить программу? Да - 1; Нет - Любое другое число."_cp, true, -32768, {}};

void DrawRules(Console& console) {
  console.SetForeColor(kRulesColor);
  console.SetBackColor(kScreenBack);
  console.ClearWindow();
  console.SetBright();
  for (std::string_view line : kRules) console.WriteLine(line);
}

// A refused item: the rest of its line goes, a message stands on a row of its own, and the question comes again.
void Refuse(Console& console, NumberInput& input, std::string_view message) {
  input.SkipLine();
  if (console.CursorColumn() != 1) console.WriteLine();
  console.SetForeColor(kRefusalColor);
  console.WriteLine(message);
}

// Asks until a number the question accepts is typed.
int16_t Ask(Console& console, NumberInput& input, const Question& question) {
  for (;;) {
    console.SetForeColor(question.color);
    if (question.own_row) {
      console.WriteLine(question.text);
    } else {
      console.WriteText(question.text);
    }
    const TypedNumber answer = input.ReadNumber();
    if (answer.status != TypedNumber::kNumber) {
      Refuse(console, input, kNotAWholeNumber);
    } else if (answer.value < question.minimum) {
      Refuse(console, input, question.too_small);
    } else {
      return answer.value;
    }
  }
}

void WriteMark(Console& console, int32_t t, int32_t n) {
  for (const MarkLine& line : kMarkLines) {
    console.SetForeColor(line.color);
    if (line.earned(n, t)) console.WriteLine(line.text);
  }
}

}  // namespace

int RunGrader(Console& console) {
  console.Start();
  console.SetBreakEnabled(true);  // Ctrl+C ends grader at any prompt
  NumberInput input(console);
  int16_t repeat = 0;
  do {
    DrawRules(console);
    const int16_t t = Ask(console, input, kQuestionsAsked);
    const int16_t n = Ask(console, input, kPointsAsked);
    WriteMark(console, t, n);
    repeat = Ask(console, input, kRepeatAsked);
    input.SkipLine();
  } while (repeat == 1);
  console.SetBackColor(kEndBack);
  console.SetForeColor(kEndColor);
  console.ClearWindow();
  return 0;
}

}  // namespace kit
