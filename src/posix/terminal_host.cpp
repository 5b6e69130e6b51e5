#include "posix/terminal_host.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <cstdio>
#include <utility>

#include "base/key_sequence.h"
#include "base/program_exit.h"
#include "posix/monotonic_clock.h"
#include "posix/posix_file_system.h"
#include "posix/signal_watch.h"
#include "posix/terminal_codes.h"
#include "posix/terminal_display.h"
#include "posix/terminal_keyboard.h"
#include "posix/tone_speaker.h"

namespace kit {
namespace {

// True when `fd` is the terminal of standard output: the same device, opened afresh.
bool IsStandardOutputTerminal(int fd) {
  struct stat opened {};
  struct stat standard {};
  return fstat(fd, &opened) == 0 && fstat(STDOUT_FILENO, &standard) == 0 && opened.st_rdev == standard.st_rdev;
}

#if defined(__linux__) && defined(TIOCGDEV)
// The controlling terminal, opened through /dev/tty when it is standard output's: the cheapest open of a terminal,
// where /proc takes twice as long; the device behind /dev/tty comes from the terminal itself (TIOCGDEV).
int OpenControllingTerminal(int flags) {
  const int fd = open("/dev/tty", flags);
  if (fd < 0) return -1;
  unsigned int device = 0;  // the kernel's form of a device number: minor in bits 0-7 and 20-31, major in 8-19
  struct stat standard {};
  if (ioctl(fd, TIOCGDEV, &device) != 0 || fstat(STDOUT_FILENO, &standard) != 0 ||
      makedev((device >> 8) & 0xfff, (device & 0xff) | ((device >> 12) & 0xfff00)) != standard.st_rdev) {
    close(fd);
    return -1;
  }
  return fd;
}
#else
int OpenControllingTerminal(int) { return -1; }
#endif

// A descriptor of its own for the terminal's output, non-blocking, so that a terminal that takes no output never
// holds the program in a write (the shell's descriptor keeps its own flags). Standard output where none opens.
// The controlling terminal first; else Linux opens standard output's terminal afresh through /proc, in one call
// where ttyname takes five; elsewhere, or without /proc, by its name.
int OpenTerminalOutput() {
  constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  if (const int fd = OpenControllingTerminal(kFlags); fd >= 0) return fd;
  int fd = open("/proc/self/fd/1", kFlags);
  if (fd < 0) {
    const char* name = ttyname(STDOUT_FILENO);
    if (name == nullptr) return STDOUT_FILENO;
    fd = open(name, kFlags);
  }
  if (fd < 0) return STDOUT_FILENO;
  if (!IsStandardOutputTerminal(fd)) {
    close(fd);
    return STDOUT_FILENO;
  }
  return fd;
}

// The terminal's own output descriptor, closed after every device that writes to it is gone.
class TerminalOutput {
 public:
  TerminalOutput() : fd_(OpenTerminalOutput()) {}
  ~TerminalOutput() {
    if (fd_ != STDOUT_FILENO) close(fd_);
  }
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

class TerminalSession : public HostSession {
 public:
  TerminalSession(std::vector<int> system_ending_signals, const SizeNoticeExit& notice_exit)
      : signals_(std::move(system_ending_signals)),
        display_(STDIN_FILENO, output_.fd(), TerminalCodesFromTerminfo(STDOUT_FILENO), &signals_),
        keyboard_(STDIN_FILENO, signals_,
                  {[this] { display_.Resized(); }, [this] { return display_.ShowsNotice(); },
                   [&notice_exit](const std::vector<uint8_t>& keys) {
                     if (HoldsKey(keys, notice_exit.key)) throw ProgramExit{notice_exit.exit_code, ""};
                   }}),
        speaker_(signals_, [this] { display_.RingBell(); }),
        devices_{display_, keyboard_, speaker_, clock_, files_} {
    display_.SetSizeNoticeHint(notice_exit.hint);
    signals_.SetStopHooks({[this] { display_.Suspend(); }, [this] { display_.Resume(); }});
    signals_.SetResizeHook([this] { display_.Resized(); });
  }

  Devices& devices() override { return devices_; }
  void Leave() override { display_.Leave(); }

 private:
  TerminalOutput output_;  // first made, last gone
  SignalWatch signals_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
  ToneSpeaker speaker_;
  MonotonicClock clock_;
  PosixFileSystem files_;
  Devices devices_;
};

}  // namespace

TerminalHost::TerminalHost(std::vector<int> system_ending_signals)
    : system_ending_signals_(std::move(system_ending_signals)) {}

// No setlocale: the programs write UTF-8 and code page 866 themselves and call nothing whose result depends on
// the locale, and loading the user's locale data cost more than drawing the first screen.
bool TerminalHost::HasTerminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

std::unique_ptr<HostSession> TerminalHost::Open(const SizeNoticeExit& notice_exit) {
  return std::make_unique<TerminalSession>(system_ending_signals_, notice_exit);
}

void TerminalHost::Report(const char* program, const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", program, message.c_str());
}

void TerminalHost::Finish(const std::string&) {}

}  // namespace kit
