// The tests' stand-in for tester-sound: the real program's request loop, on a device that plays nothing but
// writes down what it got. Its part comes from KIT_FAKE_SOUND_MODE:
//   ready     plays (writes down) every block; a finish waits a fifth of a second before it answers
//   no-sound  the device does not open
//   silent    never answers, and ends when its socket closes
//   dies:N    plays N blocks, then ends abruptly at the next

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound/sound_server.h"
#include "support/fake_sound_log.h"

namespace {

void Append(int log, const void* bytes, size_t size) {
  if (write(log, bytes, size) != static_cast<ssize_t>(size)) _exit(3);
}

void Record(int log, kit::FakeSoundEvent event, int32_t value) {
  const kit::FakeSoundEntry entry{event, value};
  Append(log, &entry, sizeof entry);
}

bool IsDevNull(int fd) {
  struct stat given {};
  struct stat null {};
  return fstat(fd, &given) == 0 && stat("/dev/null", &null) == 0 && given.st_rdev == null.st_rdev &&
         S_ISCHR(given.st_mode);
}

// What the program was given besides its socket, looked at before it opens anything itself.
int32_t Inheritance() {
  int32_t found = 0;
  for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) found |= kit::kInheritedDescriptor;
  }
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      found |= kit::kInheritedIgnoredSignal;
    }
    if (sigismember(&blocked, signal_number) == 1) found |= kit::kInheritedBlockedSignal;
  }
  if (!IsDevNull(STDOUT_FILENO) || !IsDevNull(STDERR_FILENO)) found |= kit::kOutputNotNull;
  return found;
}

class RecordingDevice : public kit::SoundDevice {
 public:
  RecordingDevice(int log, std::string mode) : log_(log), mode_(std::move(mode)) {
    if (mode_.rfind("dies:", 0) == 0) blocks_left_ = std::atoi(mode_.c_str() + 5);
  }

  bool Open() override { return mode_ != "no-sound"; }

  bool Play(std::span<const int16_t> samples) override {
    if (blocks_left_ == 0) _exit(1);
    if (blocks_left_ > 0) --blocks_left_;
    Record(log_, kit::FakeSoundEvent::kPlayed, static_cast<int32_t>(samples.size()));
    Append(log_, samples.data(), samples.size_bytes());
    return true;
  }

  void Finish() override {
    // Long enough that a speaker which did not wait for the answer is seen to have gone on without it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Record(log_, kit::FakeSoundEvent::kDrained, 0);
  }

 private:
  int log_;
  std::string mode_;
  int blocks_left_ = -1;  // for dies:N, the blocks still to take
};

}  // namespace

int main() {
  const int32_t inheritance = Inheritance();
  const char* mode = std::getenv(kit::kFakeSoundModeVariable);
  const char* log_path = std::getenv(kit::kFakeSoundLogVariable);
  if (mode == nullptr || log_path == nullptr) return 2;
  const int log = open(log_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) return 2;
  Record(log, kit::FakeSoundEvent::kStarted, inheritance);
  if (std::string(mode) == "silent") {
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
  }
  RecordingDevice device(log, mode);
  return kit::ServeSoundRequests(STDIN_FILENO, device) == kit::SoundServeEnd::kClosed ? 0 : 1;
}
