#include "harness/captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "harness/spawn.h"

namespace kit::e2e {

CapturedRun RunWithoutTerminal(const LaunchOptions& options, const std::string& stdin_path, Duration timeout) {
  const int input = open(stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) throw std::runtime_error("open " + stdin_path + ": " + std::strerror(errno));
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(input);
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  pid_t pid = -1;
  try {
    detail::ChildStreams streams;
    streams.input = input;
    streams.output = out_pipe[1];
    streams.error = err_pipe[1];
    pid = detail::Spawn(options, streams);
  } catch (...) {
    for (int fd : {input, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    throw;
  }
  close(input);
  close(out_pipe[1]);
  close(err_pipe[1]);

  CapturedRun run;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_streams = 2;
  bool timed_out = false;
  while (open_streams > 0) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_streams;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }

  // The streams are closed; the process itself may still be on its way out.
  while (!timed_out) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.exit = DecodeWaitStatus(status);
      return run;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    usleep(2000);
  }
  detail::KillAndReap(pid);
  return run;
}

}  // namespace kit::e2e
