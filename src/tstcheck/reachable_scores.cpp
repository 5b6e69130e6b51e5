#include "tstcheck/reachable_scores.h"

#include <algorithm>

#include "testfile/comment_layout.h"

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

std::vector<ScoreRun> BlockRuns(const TestIndex& index) {
  // Whether a score lies in block i's range (T(i-1), T(i)] changes only at T(k) + 1, so the chosen block is the
  // same from one such point to the next.
  std::vector<int> starts = {INT16_MIN};
  const int count = std::min<int>(index.CommentCount, static_cast<int>(index.CommentThreshold.size()) - 1);
  for (int k = 0; k <= count; ++k) {
    const int next = index.CommentThreshold[static_cast<size_t>(k)] + 1;
    if (next <= INT16_MAX) starts.push_back(next);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<ScoreRun> runs;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : INT16_MAX;
    const int block = FindCommentBlock(index, static_cast<int16_t>(starts[i]));
    if (!runs.empty() && runs.back().block == block) {
      runs.back().last = last;
    } else {
      runs.push_back({starts[i], last, block});
    }
  }
  return runs;
}

}  // namespace kit
