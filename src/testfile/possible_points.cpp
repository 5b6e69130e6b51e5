#include "testfile/possible_points.h"

#include <algorithm>

#include "testfile/answer_text.h"

namespace kit {

std::vector<int16_t> PossiblePoints(const QuestionEntries& question) {
  std::vector<int16_t> choices;
  if (question.typed) {
    choices.push_back(0);
    const bool typable = std::any_of(question.texts.begin(), question.texts.end(),
                                     [](const std::string& text) { return AnswerCanBeTyped(text); });
    if (typable && !question.points.empty()) choices.push_back(question.points.front());
  } else {
    choices = question.points;
    if (choices.empty()) choices.push_back(0);
  }
  return choices;
}

int BestPoints(const QuestionEntries& question) {
  const std::vector<int16_t> choices = PossiblePoints(question);
  return *std::max_element(choices.begin(), choices.end());
}

int HighestScore(const std::vector<QuestionEntries>& questions) {
  int highest = 0;
  for (const QuestionEntries& question : questions) highest += BestPoints(question);
  return highest;
}

}  // namespace kit
