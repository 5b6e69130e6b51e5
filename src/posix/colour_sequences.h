#pragma once
// A terminal's colour sequences by ANSI colour number, each one filled in when it is first used.

#include <array>
#include <bitset>
#include <functional>
#include <string>

namespace kit {

/// The sequences that set the colours 0..15 (or fewer): set one by one, or filled in by a function at their first
/// use. The terminfo interpreter takes thousands of instructions a colour, and a screen shows few of them, so the
/// start-up fills in none. Used by one thread at a time, as the presenter is.
class ColourSequences {
 public:
  /// The most colours held.
  static constexpr int kColours = 16;

  /// Every colour empty until set.
  ColourSequences() = default;
  /// Colours 0..`count`-1 filled in by `fill` when first asked for; the others empty.
  ColourSequences(std::function<std::string(int)> fill, int count) : fill_(std::move(fill)), count_(count) {}

  /// The sequence of colour `color` (empty beyond the count).
  const std::string& operator[](int color) const;
  /// The same, to be set.
  std::string& operator[](int color);

 private:
  std::function<std::string(int)> fill_;
  int count_ = 0;
  mutable std::array<std::string, kColours> sequences_;
  mutable std::bitset<kColours> filled_;
};

}  // namespace kit
