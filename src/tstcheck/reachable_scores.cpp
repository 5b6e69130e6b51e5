#include "tstcheck/reachable_scores.h"

#include <algorithm>

namespace kit {
namespace {

// The set with every score moved by `points`, wrapping in 16 bits as the score does.
ScoreSet Shifted(const ScoreSet& scores, int16_t points) {
  const auto by = static_cast<uint16_t>(points);
  if (by == 0) return scores;
  return (scores << by) | (scores >> (65536 - by));
}

}  // namespace

ScoreSet ReachableScores(const std::vector<std::vector<int16_t>>& choices, bool stopped_early) {
  ScoreSet current;
  current.set(0);
  ScoreSet all = current;
  for (std::vector<int16_t> options : choices) {
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    ScoreSet next;
    for (int16_t points : options) next |= Shifted(current, points);
    current = next;
    if (stopped_early) all |= current;
  }
  return stopped_early ? all : current;
}

}  // namespace kit
