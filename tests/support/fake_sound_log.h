#pragma once
// What the tests' stand-in for tester-sound writes down of what it got, and how the tests read it back.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kit {

/// The environment variables the stand-in takes its part from (the speaker starts it with tester's environment).
inline constexpr const char* kFakeSoundModeVariable = "KIT_FAKE_SOUND_MODE";
inline constexpr const char* kFakeSoundLogVariable = "KIT_FAKE_SOUND_LOG";

/// What one entry of the log records.
enum class FakeSoundEvent : int32_t {
  kStarted = 1,  ///< value: what the stand-in found it was given besides its socket (FakeSoundInheritance bits)
  kPlayed = 2,   ///< value: the number of samples that follow the entry
  kDrained = 3,  ///< the queue played out, just before the answer
};

/// What a started sound program should not have been given.
enum FakeSoundInheritance : int32_t {
  kInheritedDescriptor = 1,     ///< a descriptor beyond standard input, output and error
  kInheritedIgnoredSignal = 2,  ///< a signal ignored
  kInheritedBlockedSignal = 4,  ///< a signal blocked
  kOutputNotNull = 8,           ///< standard output or error not /dev/null
};

/// The head of one entry.
struct FakeSoundEntry {
  FakeSoundEvent event;
  int32_t value;
};

/// The log read back: the entries in order, and all samples played, in order.
struct FakeSoundLog {
  std::vector<FakeSoundEntry> entries;
  std::vector<int16_t> samples;

  /// True when an entry of `event` is in the log.
  bool Has(FakeSoundEvent event) const {
    for (const FakeSoundEntry& entry : entries) {
      if (entry.event == event) return true;
    }
    return false;
  }
};

/// The log in `bytes`, as far as it is whole.
inline FakeSoundLog ParseFakeSoundLog(const std::string& bytes) {
  FakeSoundLog log;
  size_t at = 0;
  while (at + sizeof(FakeSoundEntry) <= bytes.size()) {
    FakeSoundEntry entry{};
    std::memcpy(&entry, bytes.data() + at, sizeof entry);
    at += sizeof entry;
    log.entries.push_back(entry);
    if (entry.event != FakeSoundEvent::kPlayed) continue;
    const size_t size = static_cast<size_t>(entry.value) * sizeof(int16_t);
    if (at + size > bytes.size()) break;
    const size_t first = log.samples.size();
    log.samples.resize(first + static_cast<size_t>(entry.value));
    std::memcpy(log.samples.data() + first, bytes.data() + at, size);
    at += size;
  }
  return log;
}

}  // namespace kit
