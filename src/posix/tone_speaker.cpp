#include "posix/tone_speaker.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "posix/monotonic_clock.h"

namespace kit {
namespace {

constexpr int kChunkMs = 10;  // how often a long tone looks for a request to end: one block of the protocol
static_assert(kSoundSampleRate * kChunkMs / 1000 == kSoundBlockSamples);
// The longest the speaker waits for the sound program: its first answer, room for a block, the end of a drain,
// its end once its socket is closed. It answers in milliseconds when it works at all.
constexpr int kPatienceMs = 1000;

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// ALSA's "default" device needs a sound card (/dev/snd) or a configuration that sends the sound elsewhere (a sound
// server's plugin, a user's own setup). Where there is neither, no sound program is started at all: starting it
// and reading ALSA's configuration would only take time and most of a megabyte to find nothing.
bool SoundMayWork() {
  if (Exists("/dev/snd") || Exists("/etc/asound.conf") || Exists("/etc/alsa/conf.d") ||
      Exists("/usr/share/alsa/alsa.conf.d") || std::getenv("ALSA_CONFIG_PATH") != nullptr) {
    return true;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && Exists(std::string(home) + "/.asoundrc");
}

// The kit's sound program: beside the running program (the build tree), else where the installation put it
// beside the programs' folder (the package, an unpacked copy, any install prefix), else at the path the build
// installs it to. Never a path from the environment or the command line. Empty where the build has none.
std::string KitSoundProgram() {
#ifdef KIT_INSTALLED_SOUND_PROGRAM
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string folder(self, static_cast<size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    for (const char* name : {"tester-sound", KIT_SOUND_PROGRAM_FROM_BINDIR}) {
      std::string candidate = folder + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return KIT_INSTALLED_SOUND_PROGRAM;
#else
  return {};
#endif
}

// Waits for the ended sound program `pid` at most `ms`; one that does not end by then is killed.
void Reap(pid_t pid, int ms) {
  const int64_t deadline = MonotonicMs() + ms;
  for (;;) {
    const pid_t result = waitpid(pid, nullptr, WNOHANG);
    if (result == pid || (result < 0 && errno != EINTR)) return;
    if (MonotonicMs() >= deadline) break;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Starts `program` with `input` as its standard input, standard output and error on /dev/null, no other
// descriptor and every signal at its default; its process id, or nothing.
std::optional<pid_t> Spawn(const std::string& program, int input) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return std::nullopt;
  }
  bool ready = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Everything else tester opens is closed on exec already; this keeps it so whatever a library opened.
  ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
#endif
  sigset_t every_signal;
  sigfillset(&every_signal);
  sigset_t no_signal;
  sigemptyset(&no_signal);
  ready = ready && posix_spawnattr_setsigdefault(&attributes, &every_signal) == 0 &&
          posix_spawnattr_setsigmask(&attributes, &no_signal) == 0 &&
          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  std::optional<pid_t> started;
  if (ready) {
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ) == 0) started = pid;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

}  // namespace

ToneSpeaker::ToneSpeaker(SignalWatch& signals, std::function<void()> ring_bell, SoundUse use, std::string sound_program)
    : signals_(signals),
      ring_bell_(std::move(ring_bell)),
      wave_(kSoundSampleRate),
      use_(use),
      sound_program_(std::move(sound_program)) {}

ToneSpeaker::~ToneSpeaker() { StopSoundProgram(); }

bool ToneSpeaker::StartSoundProgram() {
  const std::string program = sound_program_.empty() ? KitSoundProgram() : sound_program_;
  if (program.empty()) return false;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // A small send buffer: a block waits in the socket only while the ones before it play, so that a pause lasts as
  // long as its sound (the sound card's own buffer holds 50 ms more), as when the speaker wrote to the card itself.
  const int send_buffer = static_cast<int>(2 * sizeof(SoundRequest));
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
  const std::optional<pid_t> pid = Spawn(program, ends[1]);
  close(ends[1]);
  if (!pid) {
    close(ends[0]);
    return false;
  }
  socket_ = ends[0];
  program_ = *pid;
  if (ReadAnswer() == SoundAnswer::kReady) return true;
  StopSoundProgram();
  return false;
}

void ToneSpeaker::StopSoundProgram() {
  // Its socket closed, the sound program ends at once: what it still had queued is dropped, as at tester's end.
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  if (program_ > 0) Reap(program_, kPatienceMs);
  program_ = -1;
}

bool ToneSpeaker::Send(const SoundRequest& request) {
  const auto* bytes = reinterpret_cast<const char*>(&request);
  const int64_t deadline = MonotonicMs() + kPatienceMs;
  size_t sent = 0;
  while (sent < sizeof request) {
    // MSG_NOSIGNAL: a sound program that died is a failed send, never a SIGPIPE (which would end tester).
    const ssize_t result = send(socket_, bytes + sent, sizeof request - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (result > 0) {
      sent += static_cast<size_t>(result);
    } else if (result < 0 && errno == EINTR) {
      continue;
    } else if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The socket is full while the blocks before play: the time passes here.
      if (!signals_.WaitFor(socket_, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<SoundAnswer> ToneSpeaker::ReadAnswer() {
  const int64_t deadline = MonotonicMs() + kPatienceMs;
  for (;;) {
    unsigned char byte = 0;
    const ssize_t result = recv(socket_, &byte, 1, MSG_DONTWAIT);
    if (result == 1) return static_cast<SoundAnswer>(byte);
    if (result == 0) return std::nullopt;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
    if (!signals_.WaitFor(socket_, POLLIN, deadline)) return std::nullopt;
  }
}

void ToneSpeaker::ToneOn(int hz) {
  // The sound program is started at the first tone, not at start-up: it reads ALSA's configuration, which takes
  // longer than drawing the first screen, and many runs never sound at all.
  if (!sound_tried_) {
    sound_tried_ = true;
    if (use_ == SoundUse::kAlways || (use_ == SoundUse::kWhereSoundMayWork && SoundMayWork())) StartSoundProgram();
  }
  // Without a sound card each tone is one ring of the bell, the pauses between them kept: the high tune (five
  // notes) and the low one (six) can still be told apart.
  if (!HasSoundCard() && ring_bell_) ring_bell_();
  tone_on_ = true;
  wave_.SetFrequency(hz);
}

void ToneSpeaker::ToneOff() {
  if (!tone_on_) return;
  tone_on_ = false;
  wave_.SetFrequency(0);
  if (!HasSoundCard()) return;
  // What is queued still plays to its end, so the last note keeps its length: the answer comes once it has.
  SoundRequest finish;
  finish.kind = SoundRequestKind::kFinish;
  if (!Send(finish) || ReadAnswer() != SoundAnswer::kDrained) StopSoundProgram();
}

void ToneSpeaker::Pause(int ms) {
  if (ms <= 0) return;
  if (tone_on_ && HasSoundCard()) {
    Play(ms);
  } else {
    signals_.Sleep(ms);
  }
}

void ToneSpeaker::Play(int ms) {
  for (int done = 0; done < ms; done += kChunkMs) {
    signals_.Serve();
    const int chunk_ms = std::min(kChunkMs, ms - done);
    samples_.clear();
    wave_.Fill(samples_, kSoundSampleRate * chunk_ms / 1000);
    if (!Send(PlayRequest(samples_))) {
      // The sound program or its device failed for good: the rest of the run sleeps instead.
      StopSoundProgram();
      signals_.Sleep(ms - done);
      return;
    }
  }
}

}  // namespace kit
