#pragma once
// The final scores a run of a test can end with.

#include <bitset>
#include <cstdint>
#include <vector>

namespace kit {

/// A set of 16-bit scores, indexed by the score's bits (uint16_t of the signed score).
using ScoreSet = std::bitset<65536>;

/// The scores a run can end with when question i can give any of `choices`[i]: sums in 16 bits, as the
/// score adds up. With `stopped_early`, also the sums after the first k questions (the time ran out).
ScoreSet ReachableScores(const std::vector<std::vector<int16_t>>& choices, bool stopped_early);

/// True when `scores` holds `score`.
inline bool Holds(const ScoreSet& scores, int score) { return scores.test(static_cast<uint16_t>(score)); }

}  // namespace kit
