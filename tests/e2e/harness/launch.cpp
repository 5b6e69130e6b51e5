#include "harness/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "harness/spawn.h"

namespace kit::e2e {

std::string ExitStatus::Describe() const {
  if (signaled) return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit code " + std::to_string(code);
}

std::vector<std::string> BuildEnvironment(const LaunchOptions& options) {
  std::vector<std::pair<std::string, std::string>> vars;
  const auto set = [&vars](const std::string& name, const std::string& value) {
    auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return v.first == name; });
    if (it != vars.end()) it->second = value;
    else vars.emplace_back(name, value);
  };
  for (const char* kept :
       {"PATH", "HOME", "TMPDIR", "TERMINFO", "TERMINFO_DIRS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(kept)) set(kept, value);
  }
  set("TERM", "xterm-256color");
  set("LANG", "C.UTF-8");
  for (const auto& [name, value] : options.env) set(name, value);
  for (const std::string& name : options.unset_env) {
    std::erase_if(vars, [&](const auto& v) { return v.first == name; });
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : vars) result.push_back(name + "=" + value);
  return result;
}

ExitStatus DecodeWaitStatus(int status) {
  ExitStatus result;
  if (WIFSIGNALED(status)) {
    result.signaled = true;
    result.signal = WTERMSIG(status);
  } else {
    result.code = WEXITSTATUS(status);
  }
  return result;
}

namespace detail {

pid_t Spawn(const LaunchOptions& options, const std::function<void()>& setup_child) {
  // Everything the child needs is built here: after fork only async-signal-safe calls are allowed.
  std::vector<std::string> args{options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = BuildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& var : env) envp.push_back(var.data());
  envp.push_back(nullptr);
  const std::string directory = options.working_directory.string();

  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));

  const pid_t pid = fork();
  if (pid < 0) {
    close(error_pipe[0]);
    close(error_pipe[1]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    close(error_pipe[0]);
    setsid();
    setup_child();
    // A clean slate: signals at their defaults, none blocked, no descriptors of the test runner but the pipe.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != error_pipe[1]) close(fd);
    }
    int failure[2] = {0, 0};
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
      failure[0] = 1;
    } else {
      execve(argv[0], argv.data(), envp.data());
      failure[0] = 2;
    }
    failure[1] = errno;
    ssize_t ignored = write(error_pipe[1], failure, sizeof failure);
    (void)ignored;
    _exit(127);
  }

  close(error_pipe[1]);
  int failure[2] = {0, 0};
  ssize_t got;
  do {
    got = read(error_pipe[0], failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(error_pipe[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string what = failure[0] == 1 ? "chdir " + directory : "exec " + options.program;
    throw std::runtime_error(what + ": " + std::strerror(failure[1]));
  }
  return pid;
}

void KillAndReap(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace detail
}  // namespace kit::e2e
