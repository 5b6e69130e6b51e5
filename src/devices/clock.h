#pragma once
// The timer ticks that the time limit of a test is measured in.

#include <cstdint>

namespace kit {

/// Timer ticks per second, as the PC counted them: 1193182 / 65536.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

/// A tick counter that only grows: 64 bits, so it never wraps (no midnight reset).
struct Clock {
  virtual ~Clock() = default;
  /// Ticks since the program started.
  virtual int64_t Ticks() = 0;
};

}  // namespace kit
