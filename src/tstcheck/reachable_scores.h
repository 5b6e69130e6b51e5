#pragma once
// The final scores a run of a test can end with.

#include <bitset>
#include <cstdint>
#include <vector>

#include "testfile/test_index.h"

namespace kit {

/// A set of 16-bit scores, indexed by the score's bits (uint16_t of the signed score).
using ScoreSet = std::bitset<65536>;

/// The scores a run can end with when question i can give any of `choices`[i]: sums in 16 bits, as the
/// score adds up. With `stopped_early`, also the sums after the first k questions (the time ran out).
ScoreSet ReachableScores(const std::vector<std::vector<int16_t>>& choices, bool stopped_early);

/// Consecutive scores that choose the same commentary block (0: none).
struct ScoreRun {
  int first = 0;  ///< the lowest score of the run
  int last = 0;   ///< the highest
  int block = 0;  ///< the block FindCommentBlock gives for each of them
};

/// Every 16-bit score, from -32768 up, in runs of one chosen block each (neighbouring runs differ). Worked out at
/// the thresholds alone: the block changes only just above a threshold.
std::vector<ScoreRun> BlockRuns(const TestIndex& index);

/// True when `scores` holds `score`.
inline bool Holds(const ScoreSet& scores, int score) { return scores.test(static_cast<uint16_t>(score)); }

}  // namespace kit
