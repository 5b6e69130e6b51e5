#pragma once
// The real speaker: a square wave on the sound card through tester's sound program, or the terminal bell where
// there is none.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/speaker.h"
#include "posix/signal_watch.h"
#include "posix/sound_protocol.h"
#include "posix/square_wave.h"

namespace kit {

/// Whether the speaker tries the sound card.
enum class SoundUse {
  kBellOnly,           ///< every tone rings the bell
  kWhereSoundMayWork,  ///< the sound program, started at the first tone where the machine may have sound
  kAlways,             ///< the sound program whatever the machine seems to have (the tests' stand-in for it)
};

/// Plays tones through the sound program (tester-sound), which tester starts at the first tone and feeds the
/// samples over a socket; where it is missing, fails to start, finds no sound or dies, rings `ring_bell` once per
/// tone instead. The sound card's library is loaded in that program alone, so that tester links statically.
class ToneSpeaker : public Speaker {
 public:
  /// A speaker whose pauses sleep through `signals`, trying the sound card as `use` says with the program
  /// `sound_program` (empty: the kit's own, found at the first tone).
  ToneSpeaker(SignalWatch& signals, std::function<void()> ring_bell, SoundUse use = SoundUse::kWhereSoundMayWork,
              std::string sound_program = {});
  ~ToneSpeaker() override;
  ToneSpeaker(const ToneSpeaker&) = delete;
  ToneSpeaker& operator=(const ToneSpeaker&) = delete;

  void ToneOn(int hz) override;
  void ToneOff() override;
  void Pause(int ms) override;

  /// True when tones go to a sound card (known from the first tone on).
  bool HasSoundCard() const { return socket_ >= 0; }

 private:
  bool StartSoundProgram();
  void StopSoundProgram();
  bool Send(const SoundRequest& request);
  std::optional<SoundAnswer> ReadAnswer();
  void Play(int ms);

  SignalWatch& signals_;
  std::function<void()> ring_bell_;
  SquareWave wave_;
  bool tone_on_ = false;
  SoundUse use_;
  bool sound_tried_ = false;  // the sound program is tried once, at the first tone
  std::string sound_program_;
  int socket_ = -1;     // tester's end of the socket, while the sound program plays
  pid_t program_ = -1;  // the sound program, until it is reaped
  std::vector<int16_t> samples_;
};

}  // namespace kit
