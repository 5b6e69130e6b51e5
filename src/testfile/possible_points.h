#pragma once
// The points a question can give, and the highest score a whole test can give.

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// One question as the run reads it: how it is answered, and its options or accepted answers with their points.
struct QuestionEntries {
  bool typed = false;              ///< answered by typing
  std::vector<std::string> texts;  ///< the options or accepted answers, code page 866
  std::vector<int16_t> points;     ///< the points of each, beside `texts`
};

/// Every number of points the question can give: a list question gives one of its options' points (0 when it
/// has none); a typed question 0 for a wrong answer, or its first accepted answer's points when any of its
/// accepted answers can be typed at all.
std::vector<int16_t> PossiblePoints(const QuestionEntries& question);

/// The most points the question can give.
int BestPoints(const QuestionEntries& question);

/// The highest score of a test: the sum of each question's best points, not cut to 16 bits.
int HighestScore(const std::vector<QuestionEntries>& questions);

}  // namespace kit
