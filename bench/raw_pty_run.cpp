#include "raw_pty_run.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "harness/launch.h"
#include "harness/spawn.h"
#include "harness/utf8_pty.h"

namespace kit::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Left(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds{0},
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace

RawPtyRun::RawPtyRun() {
  const e2e::detail::PtyEnds ends = e2e::detail::OpenUtf8Pty(80, 25);
  master_ = ends.master;
  slave_ = ends.slave;
  output_.reserve(1 << 16);
}

RawPtyRun::~RawPtyRun() {
  if (pid_ > 0) e2e::detail::KillAndReap(pid_);
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void RawPtyRun::Start(const std::string& program, const std::vector<std::string>& args, const std::string& directory) {
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    throw std::runtime_error(std::string("ptsname: ") + std::strerror(errno));
  }
  e2e::LaunchOptions options;
  options.program = program;
  options.args = args;
  options.working_directory = directory;
  e2e::detail::ChildStreams streams;
  streams.terminal_path = name;
  pid_ = e2e::detail::Spawn(options, streams);
}

bool RawPtyRun::ReadSome(std::chrono::milliseconds wait) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0 || (fd.revents & POLLIN) == 0) return false;
  bool any = false;
  for (;;) {
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    output_.append(buffer, static_cast<size_t>(got));
    any = true;
  }
  return any;
}

bool RawPtyRun::ReadUntil(size_t bytes, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (output_.size() < bytes) {
    if (Clock::now() >= deadline) return false;
    ReadSome(std::min(Left(deadline), std::chrono::milliseconds{50}));
  }
  return true;
}

bool RawPtyRun::ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  auto last = Clock::now();
  for (;;) {
    const auto silent = Clock::now() - last;
    if (silent >= quiet) return true;
    if (Clock::now() >= deadline) return false;
    if (ReadSome(std::min(Left(deadline), std::chrono::duration_cast<std::chrono::milliseconds>(quiet - silent) +
                                              std::chrono::milliseconds{1}))) {
      last = Clock::now();
    }
  }
}

}  // namespace kit::bench
