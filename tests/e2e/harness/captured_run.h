#pragma once
// Running a program without a terminal: standard input from a file, its two output streams collected.

#include <optional>
#include <string>

#include "harness/launch.h"

namespace kit::e2e {

/// What a run without a terminal left behind.
struct CapturedRun {
  std::optional<ExitStatus> exit;  ///< empty when the program had to be killed after the time limit
  std::string out;                 ///< everything written to standard output
  std::string err;                 ///< everything written to standard error
};

/// Runs the program with standard input from `stdin_path` and pipes for standard output and error, so that none
/// of the three is a terminal and the program has no controlling terminal. A program still running after
/// `timeout` is killed (exit stays empty). Throws std::runtime_error when it cannot be started.
CapturedRun RunWithoutTerminal(const LaunchOptions& options, const std::string& stdin_path = "/dev/null",
                               Duration timeout = kDefaultTimeout);

}  // namespace kit::e2e
