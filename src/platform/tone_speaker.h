#pragma once
// The real speaker: a square wave on the sound card, or the terminal bell where there is none.

#include <functional>
#include <vector>

#include "platform/signal_watch.h"
#include "devices/speaker.h"
#include "platform/square_wave.h"

namespace kit {

/// Plays tones on the ALSA "default" device when it opens; otherwise rings `ring_bell` once per tone.
class ToneSpeaker : public Speaker {
 public:
  /// A speaker whose pauses sleep through `signals`; `use_sound_card` false keeps it to the bell. The sound card
  /// is opened at the first tone.
  ToneSpeaker(SignalWatch& signals, std::function<void()> ring_bell, bool use_sound_card = true);
  ~ToneSpeaker() override;
  ToneSpeaker(const ToneSpeaker&) = delete;
  ToneSpeaker& operator=(const ToneSpeaker&) = delete;

  void ToneOn(int hz) override;
  void ToneOff() override;
  void Pause(int ms) override;

  /// True when tones go to a sound card (known from the first tone on).
  bool HasSoundCard() const { return pcm_ != nullptr; }

 private:
  void Play(int ms);
  void CloseSoundCard();

  SignalWatch& signals_;
  std::function<void()> ring_bell_;
  void* pcm_ = nullptr;  // the ALSA handle, when there is one
  SquareWave wave_;
  bool tone_on_ = false;
  bool sound_card_wanted_;  // still to be opened at the first tone
  std::vector<int16_t> samples_;
};

}  // namespace kit
