#pragma once
// The signals the programs answer: a resized terminal, and requests to end (SIGTERM, SIGHUP, SIGINT).

#include <csignal>

namespace kit {

/// Catches the signals while it lives and turns them into flags and a wake-up descriptor for blocking waits.
/// One at a time; the previous handlers come back when it goes.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  /// Becomes readable whenever a signal arrived; a blocking wait polls it beside its own descriptor.
  int WakeFd() const { return wake_read_; }
  /// Empties the wake-up descriptor (the flags stay).
  void Drain();
  /// True once after each change of the terminal's size.
  bool TakeResize();
  /// The signal that asked the program to end, or 0.
  int TerminationSignal() const;
  /// Throws ProgramExit with exit code 128 + signal when the program was asked to end.
  void ThrowIfTerminated() const;
  /// Sleeps `ms` milliseconds without spinning; a request to end cuts it short with ProgramExit.
  void Sleep(int ms);

 private:
  struct sigaction previous_[4] = {};  // the handlers to give back, one per watched signal
  int wake_read_ = -1;
  int wake_write_ = -1;
};

}  // namespace kit
