#pragma once
// The sound card through ALSA's "default" device, its library loaded when the device is opened.

#include <memory>
#include <string>

#include "sound/sound_device.h"

namespace kit {

/// Plays blocks on ALSA's "default" device: S16 mono at kSoundSampleRate, 50 ms of latency.
class AlsaPlayer : public SoundDevice {
 public:
  /// A player that finds ALSA in the shared library `library` when it opens.
  explicit AlsaPlayer(std::string library = "libasound.so.2");
  ~AlsaPlayer() override;
  AlsaPlayer(const AlsaPlayer&) = delete;
  AlsaPlayer& operator=(const AlsaPlayer&) = delete;

  bool Open() override;
  bool Play(std::span<const int16_t> samples) override;
  void Finish() override;

  /// ALSA's functions, found in the library when the device is opened.
  struct Library;

 private:
  void Close();

  std::string library_name_;
  std::unique_ptr<Library> alsa_;  // empty until opened, and where ALSA is missing
  void* pcm_ = nullptr;            // the ALSA handle, while the device is open
};

}  // namespace kit
