#pragma once
// Many processes doing the same at once, for the tests of what writers on several machines share (POSIX only).

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace kit::testing {

/// Runs `body(i)` for i in 0..count-1, each in a child process of its own, all at once; true when every child
/// returned true. A child ends with _exit, so nothing of the test runner's runs twice.
inline bool RunInProcesses(int count, const std::function<bool(int)>& body) {
  std::vector<pid_t> children;
  bool all = true;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) {
      all = false;
      break;
    }
    if (pid == 0) ::_exit(body(i) ? 0 : 1);
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    all = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
  }
  return all;
}

}  // namespace kit::testing
