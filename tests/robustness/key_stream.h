#pragma once
// Seeded random input for the monkey tests: key presses for tester, typed lines for grader.

#include <cstdint>
#include <random>
#include <string>

namespace kit::robust {

/// A reproducible stream of the keys a terminal sends, in small chunks.
class KeyStream {
 public:
  /// The stream of `seed`: the same seed gives the same chunks.
  explicit KeyStream(uint64_t seed) : random_(seed) {}
  /// The next chunk: one key, a few keys at once, or a burst of one key; `keys` counts the keys in it.
  std::string NextChunk(int& keys);

 private:
  std::string OneKey();
  std::mt19937_64 random_;
};

/// A reproducible stream of lines typed at grader, each ended with Enter.
class LineStream {
 public:
  /// The stream of `seed`.
  explicit LineStream(uint64_t seed) : random_(seed) {}
  /// The next line: numbers, words, huge numbers, blanks, Backspace storms; with Enter at the end.
  std::string NextLine();

 private:
  std::mt19937_64 random_;
};

}  // namespace kit::robust
