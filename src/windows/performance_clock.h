#pragma once
// The timer ticks on Windows, from the performance counter.

#include <cstdint>

#include "devices/clock.h"

namespace kit {

/// Ticks of the PC timer from `counts` of a counter running at `frequency` counts a second, without overflow.
int64_t TicksFromCounts(int64_t counts, int64_t frequency);

/// Counts timer ticks since it was made, on the monotonic performance counter.
class PerformanceClock : public Clock {
 public:
  PerformanceClock();
  int64_t Ticks() override;
  LocalTime Now() override;

 private:
  int64_t start_ = 0;
  int64_t frequency_ = 1;
};

}  // namespace kit
