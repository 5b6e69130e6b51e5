#pragma once
// The school mark 2..5 for N points out of T: the thresholds of 50 %, 66 % and 90 % of T.

#include <cstdint>

namespace kit {

/// True when N < 0.5 T, compared exactly.
inline constexpr bool BelowHalf(int32_t n, int32_t t) { return 2 * int64_t{n} < int64_t{t}; }

/// True when N < 0.66 T, compared exactly: 100 N < 66 T.
inline constexpr bool BelowTwoThirds(int32_t n, int32_t t) { return 100 * int64_t{n} < 66 * int64_t{t}; }

/// True when N < 0.9 T, compared exactly: 10 N < 9 T.
inline constexpr bool BelowNineTenths(int32_t n, int32_t t) { return 10 * int64_t{n} < 9 * int64_t{t}; }

/// The one mark for N out of T: the lowest whose test holds. A score of exactly 50 %, 66 % or 90 % earns the
/// higher mark.
inline constexpr int SchoolMark(int32_t n, int32_t t) {
  if (BelowHalf(n, t)) return 2;
  if (BelowTwoThirds(n, t)) return 3;
  if (BelowNineTenths(n, t)) return 4;
  return 5;
}

}  // namespace kit
