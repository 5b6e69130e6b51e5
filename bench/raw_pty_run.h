#pragma once
// A program on a fresh pseudo-terminal whose output is only stored while it runs: nothing is emulated until the
// caller asks, so a program that writes its frame in many small pieces costs the harness no more than one that
// writes it at once. The start-up benchmark times with it and checks the screen afterwards.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace kit::bench {

/// One run of a program on an 80 x 25 pseudo-terminal (UTF-8 line settings, the harness's clean environment).
class RawPtyRun {
 public:
  /// Opens the pseudo-terminal; the program is not started yet. Throws std::runtime_error when it cannot.
  RawPtyRun();
  ~RawPtyRun();
  RawPtyRun(const RawPtyRun&) = delete;
  RawPtyRun& operator=(const RawPtyRun&) = delete;

  /// Starts `program` with `args` in `directory`, its own session on the terminal. Throws when it cannot start.
  void Start(const std::string& program, const std::vector<std::string>& args, const std::string& directory);
  /// Reads what the program wrote until `bytes` have come in all; false when `limit` passed first or the
  /// terminal closed.
  bool ReadUntil(size_t bytes, std::chrono::milliseconds limit);
  /// Reads until the program has written nothing for `quiet` (or `limit` passed); false on the limit.
  bool ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
  /// Every byte read so far.
  const std::string& Output() const { return output_; }
  /// The program's process id.
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there, waiting at most `wait` for it; true when any came.
  bool ReadSome(std::chrono::milliseconds wait);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace kit::bench
