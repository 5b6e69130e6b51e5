#pragma once
// The PC speaker, and the pauses that shape its tones.

namespace kit {

/// Sounds a tone from ToneOn to ToneOff; Pause lets time pass (and the tone play).
struct Speaker {
  virtual ~Speaker() = default;
  /// Starts a square wave of `hz` hertz.
  virtual void ToneOn(int hz) = 0;
  /// Silences the speaker.
  virtual void ToneOff() = 0;
  /// Returns after `ms` milliseconds, sleeping (never spinning) while any tone plays.
  virtual void Pause(int ms) = 0;
};

}  // namespace kit
