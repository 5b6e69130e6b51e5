#include "run/tunes.h"

#include <array>
#include <span>

namespace kit {
namespace {

constexpr std::array<int, 5> kHighTune{1000, 1500, 2000, 2500, 2000};
constexpr std::array<int, 6> kLowTune{2000, 1500, 2000, 1500, 2000, 1500};

}  // namespace

void PlayScoreTune(Console& console, int16_t score) {
  // The line is the fixed number of 3 points, not a share of what the test can give.
  const bool high = score >= 3;
  const std::span<const int> notes = high ? std::span<const int>(kHighTune) : std::span<const int>(kLowTune);
  for (const int hz : notes) {
    console.ToneOn(hz);
    console.PauseMs(high ? 1000 : 800);
  }
  console.ToneOff();
}

}  // namespace kit
