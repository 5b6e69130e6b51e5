#include "posix/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/eventfd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "base/program_exit.h"
#include "posix/monotonic_clock.h"

namespace kit {
namespace {

// POSIX's signals whose default ends the process and that come from outside: each asks the program to end in
// order. A system adds its own (SignalWatch's constructor).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
// Signals of a fault in the program itself: the terminal is given back, then the signal takes its course.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What a signal handler may touch: flags, the write end of the wake-up descriptor, and what gives the terminal back
// (filled while it is disarmed, so that a handler never sees it half written).
volatile sig_atomic_t g_termination_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_requested = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_wake_fd = -1;
volatile sig_atomic_t g_restore_armed = 0;
int g_restore_out_fd = -1;
int g_restore_in_fd = -1;
termios g_restore_settings{};
char g_restore_bytes[256];
size_t g_restore_length = 0;
struct sigaction g_crash_previous[std::size(kCrashSignals)];  // what the outermost watch found: a crash's next stop

// Eight bytes, a count of one: what an eventfd takes, and a pipe as well.
void Wake() {
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = write(fd, &one, sizeof one);
  }
}

// Gives the terminal back with async-signal-safe calls only; a terminal that takes no output gets a second at most.
void RestoreTerminalFromHandler() {
  if (g_restore_armed == 0) return;
  g_restore_armed = 0;
  const char* bytes = g_restore_bytes;
  size_t left = g_restore_length;
  for (int waits = 0; left > 0 && waits < 10;) {
    const ssize_t written = write(g_restore_out_fd, bytes, left);
    if (written > 0) {
      bytes += written;
      left -= static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{g_restore_out_fd, POLLOUT, 0};
      poll(&out, 1, 100);
      ++waits;
    } else {
      break;
    }
  }
  tcsetattr(g_restore_in_fd, TCSANOW, &g_restore_settings);
}

extern "C" void OnSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    g_resized = 1;
  } else if (signal_number == SIGTSTP) {
    g_stop_requested = 1;
  } else if (signal_number == SIGCONT) {
    g_continued = 1;
  } else if (g_termination_signal == 0) {
    g_termination_signal = signal_number;
  } else {
    // Asked again while the first request is still on its way out: end now, the terminal given back.
    RestoreTerminalFromHandler();
    signal(signal_number, SIG_DFL);
    raise(signal_number);  // blocked inside this handler: it ends the process as soon as the handler returns
  }
  Wake();
  errno = saved_errno;
}

extern "C" void OnCrash(int signal_number, siginfo_t* info, void*) {
  RestoreTerminalFromHandler();
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal_number) sigaction(signal_number, &g_crash_previous[i], nullptr);
  }
  // A fault of an instruction happens again on return, now to the previous handler (a sanitizer's, or the
  // default); a signal that was sent is sent again, to be delivered once this handler returns.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

// The wake-up descriptor's two ends, non-blocking and closed on exec: on Linux one eventfd serves as both, made
// in half the time of a pipe; elsewhere a pipe.
bool OpenWakeDescriptor(int (&fds)[2]) {
#ifdef __linux__
  fds[0] = fds[1] = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fds[0] >= 0) return true;
#endif
  return pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
}

static_assert(std::size(kCrashSignals) == SignalWatch::kCrashSignalCount);

}  // namespace

template <typename Visit>
void SignalWatch::ForEachEndingSignal(Visit visit) const {
  for (int signal_number : kEndingSignals) visit(signal_number);
  for (int signal_number : system_ending_signals_) {
    if (signal_number > 0 && signal_number < NSIG) visit(signal_number);
  }
}

SignalWatch::SignalWatch(std::vector<int> system_ending_signals)
    : system_ending_signals_(std::move(system_ending_signals)) {
  int fds[2];
  if (OpenWakeDescriptor(fds)) {
    wake_read_ = fds[0];
    wake_write_ = fds[1];
  }
  g_termination_signal = 0;
  g_resized = 0;
  g_stop_requested = 0;
  g_continued = 0;
  g_wake_fd = wake_write_;

  // Without SA_RESTART a request to end also cuts short a blocking call, which then returns EINTR.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigfillset(&action.sa_mask);
  ForEachEndingSignal([&](int signal_number) { Catch(signal_number, action); });
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGWINCH, SIGTSTP, SIGCONT}) Catch(signal_number, action);

  // A stack overflow leaves no stack for the handler: it runs on a stack of its own, unless one is there already.
  // Mapped, not allocated: no page of it is touched unless a crash needs it.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    const size_t size = std::max<size_t>(65536, static_cast<size_t>(SIGSTKSZ));
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory != MAP_FAILED) {
      crash_stack_ = memory;
      crash_stack_size_ = size;
      stack_t stack{};
      stack.ss_sp = memory;
      stack.ss_size = size;
      own_crash_stack_ = sigaltstack(&stack, nullptr) == 0;
    }
  }
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (sigaction(kCrashSignals[i], &crash, &crash_found_[i]) != 0) continue;
    // Inside another watch the handler found is this one's own: a crash goes on to what the outer watch found.
    const bool ours = (crash_found_[i].sa_flags & SA_SIGINFO) != 0 && crash_found_[i].sa_sigaction == OnCrash;
    if (!ours) g_crash_previous[i] = crash_found_[i];
  }
}

SignalWatch::~SignalWatch() {
  ForEachEndingSignal([&](int signal_number) { GiveBack(signal_number); });
  for (int signal_number : {SIGWINCH, SIGTSTP, SIGCONT}) GiveBack(signal_number);
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &crash_found_[i], nullptr);
  if (own_crash_stack_) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
  if (crash_stack_ != nullptr) munmap(crash_stack_, crash_stack_size_);
  g_restore_armed = 0;
  g_wake_fd = -1;
  // A request to end is this watch's to answer: once it is gone, nothing is asked to end any more (a file read
  // after it, as a test that makes one watch after another does, would otherwise end for a signal long answered).
  g_termination_signal = 0;
  if (wake_read_ >= 0) close(wake_read_);
  if (wake_write_ >= 0 && wake_write_ != wake_read_) close(wake_write_);
}

void SignalWatch::Catch(int signal_number, const struct sigaction& action) {
  struct sigaction found {};
  if (sigaction(signal_number, &action, &found) != 0) return;
  const bool is_default = (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_DFL;
  if (!is_default) kept_.emplace_back(signal_number, found);
}

void SignalWatch::GiveBack(int signal_number) const {
  for (const auto& [kept_number, kept_action] : kept_) {
    if (kept_number == signal_number) {
      sigaction(signal_number, &kept_action, nullptr);
      return;
    }
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
}

void SignalWatch::Drain() {
  char buffer[64];
  while (wake_read_ >= 0 && read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

bool SignalWatch::TakeResize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

int SignalWatch::TerminationSignal() { return g_termination_signal; }

void SignalWatch::ThrowIfTerminated() {
  if (const int signal_number = g_termination_signal; signal_number != 0) throw ProgramExit{128 + signal_number, ""};
}

void SignalWatch::Serve() {
  ThrowIfTerminated();
  ServeStop();
  if (resize_hook_ && TakeResize()) resize_hook_();
}

void SignalWatch::Sleep(int ms) { WaitFor(-1, 0, MonotonicMs() + ms); }

bool SignalWatch::WaitFor(int fd, short events, int64_t deadline_ms) {
  for (;;) {
    Serve();
    const int64_t left = deadline_ms - MonotonicMs();
    if (left <= 0) return false;
    // poll passes over a negative descriptor: no wake-up descriptor, or nothing to wait for but the time.
    pollfd fds[2] = {{wake_read_, POLLIN, 0}, {fd, events, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (fds[0].revents != 0) Drain();
    if (fds[1].revents != 0) return true;
  }
}

void SignalWatch::ServeStop() {
  if (g_stop_requested != 0) {
    g_stop_requested = 0;
    if (stop_hooks_.give_back) stop_hooks_.give_back();
    // The default action of SIGTSTP stops the process here, as the shell expects of a job; SIGCONT goes on.
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    g_continued = 1;
  }
  if (g_continued != 0) {
    g_continued = 0;
    if (stop_hooks_.take_again) stop_hooks_.take_again();
  }
}

void SignalWatch::ArmTerminalRestore(int out_fd, int in_fd, const termios& settings, std::string_view bytes) {
  g_restore_armed = 0;
  g_restore_out_fd = out_fd;
  g_restore_in_fd = in_fd;
  g_restore_settings = settings;
  g_restore_length = std::min(bytes.size(), sizeof g_restore_bytes - 1);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  std::atomic_signal_fence(std::memory_order_seq_cst);  // all of it in place before a handler may use it
  g_restore_armed = 1;
}

void SignalWatch::DisarmTerminalRestore() { g_restore_armed = 0; }

}  // namespace kit
