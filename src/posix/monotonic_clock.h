#pragma once
// The real tick clock: monotonic time since the program started.

#include <cstdint>

#include "devices/clock.h"

namespace kit {

/// Ticks (1193182 / 65536 a second, rounded down) in `seconds` and `nanoseconds` of elapsed time.
int64_t TicksFromElapsed(int64_t seconds, int64_t nanoseconds);

/// Milliseconds on CLOCK_MONOTONIC, for the deadlines of waits.
int64_t MonotonicMs();

/// Counts ticks from its creation on CLOCK_MONOTONIC, which no change of the wall clock moves; tells the local
/// time by the system's time zone.
class MonotonicClock : public Clock {
 public:
  MonotonicClock();
  int64_t Ticks() override;
  LocalTime Now() override;

 private:
  int64_t start_seconds_ = 0;
  int64_t start_nanoseconds_ = 0;
};

}  // namespace kit
