#pragma once
// Where the sound program's blocks go: the sound card, or a stand-in in the tests.

#include <cstdint>
#include <span>

namespace kit {

/// A device that plays blocks of samples (kSoundSampleRate, mono, 16 bits) one after another.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  /// Opens the device; false when there is no sound to be had.
  virtual bool Open() = 0;
  /// Queues `samples` after what is queued, waiting while the device's buffer is full; false when the device
  /// failed for good.
  virtual bool Play(std::span<const int16_t> samples) = 0;
  /// Plays what is queued to its end and readies the device for the next tone.
  virtual void Finish() = 0;
};

}  // namespace kit
