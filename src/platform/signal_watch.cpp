#include "platform/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>

#include "base/program_exit.h"

namespace kit {
namespace {

// What a signal handler may touch: flags and the write end of the wake-up pipe.
volatile sig_atomic_t g_termination_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_wake_fd = -1;

constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
static_assert(std::size(kWatchedSignals) == 4);

extern "C" void OnSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    g_resized = 1;
  } else if (g_termination_signal == 0) {
    g_termination_signal = signal_number;
  }
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);
  }
  errno = saved_errno;
}

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

SignalWatch::SignalWatch() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = fds[0];
    wake_write_ = fds[1];
  }
  g_termination_signal = 0;
  g_resized = 0;
  g_wake_fd = wake_write_;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kWatchedSignals); ++i) sigaction(kWatchedSignals[i], &action, &previous_[i]);
}

SignalWatch::~SignalWatch() {
  for (size_t i = 0; i < std::size(kWatchedSignals); ++i) sigaction(kWatchedSignals[i], &previous_[i], nullptr);
  g_wake_fd = -1;
  if (wake_read_ >= 0) close(wake_read_);
  if (wake_write_ >= 0) close(wake_write_);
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

int SignalWatch::TerminationSignal() const { return g_termination_signal; }

void SignalWatch::ThrowIfTerminated() const {
  if (const int signal_number = g_termination_signal; signal_number != 0) throw ProgramExit{128 + signal_number, ""};
}

void SignalWatch::Sleep(int ms) {
  const int64_t deadline = NowMs() + ms;
  for (;;) {
    ThrowIfTerminated();
    const int64_t left = deadline - NowMs();
    if (left <= 0) return;
    pollfd wake{wake_read_, POLLIN, 0};
    if (poll(&wake, wake_read_ >= 0 ? 1 : 0, static_cast<int>(left)) > 0) Drain();
  }
}

}  // namespace kit
