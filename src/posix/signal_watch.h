#pragma once
// The signals the programs answer: a resized terminal; requests to end (every signal whose default ends the
// process); a stop from outside (SIGTSTP) and the continue after it; and the crash signals, after which the terminal
// is given back before the process ends as it would have.

#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

/// Catches the signals while it lives and turns them into flags and a wake-up descriptor for blocking waits.
/// One at a time; the previous handlers come back when it goes.
class SignalWatch {
 public:
  /// How many crash signals the watch answers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS).
  static constexpr size_t kCrashSignalCount = 7;

  /// What a stop from outside does with the terminal: gives it back before the stop, takes it again after.
  struct StopHooks {
    std::function<void()> give_back;   ///< the terminal as it was found, before the process stops
    std::function<void()> take_again;  ///< full-screen mode again and the whole page redrawn, once continued
  };

  /// Catches POSIX's signals and also `system_ending_signals`, the system's own whose default ends the process.
  explicit SignalWatch(std::vector<int> system_ending_signals = {});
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
  static int TerminationSignal();
  /// Throws ProgramExit with exit code 128 + signal when the program was asked to end.
  static void ThrowIfTerminated();
  /// Answers what came while the program was busy (a tune playing, say): a request to end (ProgramExit), a stop
  /// from outside, a change of the terminal's size.
  void Serve();
  /// Sleeps `ms` milliseconds without spinning; a request to end cuts it short with ProgramExit, a stop from
  /// outside is served in the middle.
  void Sleep(int ms);
  /// Waits, as Sleep does, until `fd` is ready for `events` (or hung up: the call that follows tells which) or
  /// MonotonicMs() reaches `deadline_ms`; true when `fd` is ready. A negative `fd` waits for the deadline alone.
  bool WaitFor(int fd, short events, int64_t deadline_ms);

  /// Sets what a stop from outside does with the terminal.
  void SetStopHooks(StopHooks hooks) { stop_hooks_ = std::move(hooks); }
  /// Sets what a change of the terminal's size does during a sleep (a tune): the page drawn for the new size.
  void SetResizeHook(std::function<void()> hook) { resize_hook_ = std::move(hook); }
  /// Serves a stop asked from outside since the last call: gives the terminal back, stops the process, and takes
  /// the terminal again once continued. A continue after a stop by anyone else takes the terminal again too.
  void ServeStop();

  /// Readies the crash handlers to give the terminal back: `bytes` written to `out_fd` (at most 255 bytes are
  /// kept), then `settings` set on `in_fd`. Called whenever the terminal is taken.
  static void ArmTerminalRestore(int out_fd, int in_fd, const termios& settings, std::string_view bytes);
  /// The terminal has been given back: a crash now leaves it alone.
  static void DisarmTerminalRestore();

 private:
  StopHooks stop_hooks_;
  std::function<void()> resize_hook_;
  template <typename Visit>
  void ForEachEndingSignal(Visit visit) const;
  // Sets `action` for `signal_number`, keeping the handler found there unless it was the default.
  void Catch(int signal_number, const struct sigaction& action);
  // Gives `signal_number` back the handler found there.
  void GiveBack(int signal_number) const;

  std::vector<int> system_ending_signals_;
  // The handlers found that were not the default (an ignored signal, a handler of the process): nearly always
  // none, where a table of every signal's would be fresh memory at each start.
  std::vector<std::pair<int, struct sigaction>> kept_;
  // The crash handlers found, in that order, to give back: a watch made inside another finds the other's.
  std::array<struct sigaction, kCrashSignalCount> crash_found_{};
  void* crash_stack_ = nullptr;  // where the crash handler runs when the stack has overflowed (mapped)
  size_t crash_stack_size_ = 0;
  bool own_crash_stack_ = false;
  int wake_read_ = -1;
  int wake_write_ = -1;
};

}  // namespace kit
