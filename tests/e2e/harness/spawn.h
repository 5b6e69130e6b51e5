#pragma once
// Starting a child process: posix_spawn, which shares the parent's memory until exec instead of copying it, so
// a start costs the same whatever the size of the test runner; a clear error when the program cannot start.

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/launch.h"

namespace kit::e2e::detail {

/// Where the child's standard streams come from.
struct ChildStreams {
  int input = -1;             ///< descriptor for standard input
  int output = -1;            ///< descriptor for standard output
  int error = -1;             ///< descriptor for standard error
  std::string terminal_path;  ///< when set, all three are this terminal, opened as the child's controlling terminal
};

/// Starts `options.program` in a new session, its signals at their defaults and none blocked, with no descriptor
/// of the test runner but its standard streams. Throws std::runtime_error when the program cannot be started.
pid_t Spawn(const LaunchOptions& options, const ChildStreams& streams);

/// Sends SIGKILL to the child's process group and reaps it; for clean-up paths.
void KillAndReap(pid_t pid);

}  // namespace kit::e2e::detail
