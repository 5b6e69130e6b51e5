#include "posix/monotonic_clock.h"

#include <ctime>

namespace kit {
namespace {

constexpr int64_t kTimerHz = 1193182;  // the PC timer's input clock, divided by 65536 per tick
constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t TicksFromElapsed(int64_t seconds, int64_t nanoseconds) {
  // In 1/1193182 s units first, so that no fraction of a tick is lost before the division.
  return (seconds * kTimerHz + nanoseconds * kTimerHz / kNanosecondsPerSecond) / 65536;
}

MonotonicClock::MonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  start_seconds_ = now.tv_sec;
  start_nanoseconds_ = now.tv_nsec;
}

int64_t MonotonicClock::Ticks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t seconds = now.tv_sec - start_seconds_;
  int64_t nanoseconds = now.tv_nsec - start_nanoseconds_;
  if (nanoseconds < 0) {
    --seconds;
    nanoseconds += kNanosecondsPerSecond;
  }
  return TicksFromElapsed(seconds, nanoseconds);
}

}  // namespace kit

namespace kit {

LocalTime MonotonicClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace kit
