// The performance counter in the PC's timer ticks.

#include "windows/performance_clock.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

struct CountsCase {
  int64_t counts;
  int64_t frequency;
  int64_t ticks;
};

class TicksFromCountsTable : public testing::TestWithParam<CountsCase> {};

TEST_P(TicksFromCountsTable, CountsWholeTicks) {
  EXPECT_EQ(TicksFromCounts(GetParam().counts, GetParam().frequency), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Counts, TicksFromCountsTable,
                         testing::Values(CountsCase{0, 10'000'000, 0}, CountsCase{-5, 10'000'000, 0},
                                         CountsCase{10'000'000, 10'000'000, 18},  // one second: 18.2 ticks
                                         CountsCase{549'254, 10'000'000, 0},      // just short of the first tick
                                         CountsCase{549'255, 10'000'000, 1},      // the first tick (54.9254 ms)
                                         CountsCase{36'000'000'000, 10'000'000, 65'543},  // an hour
                                         // A year at a 3 GHz counter: no product overflows.
                                         CountsCase{int64_t{3'000'000'000} * 31'536'000, 3'000'000'000, 574'160'576}));

TEST(PerformanceClock, NeverGoesBack) {
  PerformanceClock clock;
  int64_t last = clock.Ticks();
  EXPECT_GE(last, 0);
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = clock.Ticks();
    EXPECT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace kit
