#pragma once
// Starting a child process safely after fork: everything allocated before, a clear error when exec fails.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/launch.h"

namespace kit::e2e::detail {

/// Starts `options.program` in a new session. `setup_child` runs in the child after fork and before exec (set up
/// standard streams there; it must only make async-signal-safe calls). Throws std::runtime_error when the program
/// cannot be started (the child's exec failure is reported back through a pipe).
pid_t Spawn(const LaunchOptions& options, const std::function<void()>& setup_child);

/// Sends SIGKILL to the child's process group and reaps it; for clean-up paths.
void KillAndReap(pid_t pid);

}  // namespace kit::e2e::detail
