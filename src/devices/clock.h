#pragma once
// The timer ticks that the time limit of a test is measured in.

#include <cstdint>

namespace kit {

/// Timer ticks per second, as the PC counted them: 1193182 / 65536.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

/// A moment on the wall clock of the machine's own time zone, as a person reads it.
struct LocalTime {
  int year = 1970;  ///< four digits
  int month = 1;    ///< 1..12
  int day = 1;      ///< 1..31
  int hour = 0;     ///< 0..23
  int minute = 0;   ///< 0..59
  int second = 0;   ///< 0..60 (a leap second)
  bool operator==(const LocalTime&) const = default;
};

/// A tick counter that only grows: 64 bits, so it never wraps (no midnight reset); and the wall clock.
struct Clock {
  virtual ~Clock() = default;
  /// Ticks since the program started.
  virtual int64_t Ticks() = 0;
  /// The local date and time now, for records a person reads; never used to measure a span of time.
  virtual LocalTime Now() = 0;
};

}  // namespace kit
