#pragma once
// What every robustness test needs: the programs' paths, the soak switches, a sanitizer log folder, CPU ticks.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "harness/launch.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace kit::robust {

using e2e::Duration;
using e2e::LaunchOptions;
using e2e::PtySession;
using e2e::TempDir;

/// The built tester.
inline std::string TesterPath() { return KIT_TESTER_PATH; }
/// The built grader.
inline std::string GraderPath() { return KIT_GRADER_PATH; }

/// The size of a random run: the defaults keep `make test` short; KIT_SOAK=1 makes them long.
struct MonkeyPlan {
  int seeds = 3;            ///< how many seeds, from first_seed on
  int keys = 1500;          ///< keys (or typed lines) sent per seed
  uint64_t first_seed = 1;  ///< the first seed
  bool replay = false;      ///< true when KIT_MONKEY_SEED names the one seed to run
};

/// The plan for a monkey run: `default_keys` per seed unless KIT_SOAK / KIT_SOAK_SEEDS / KIT_SOAK_KEYS or
/// KIT_MONKEY_SEED (one seed, to replay a failure) say otherwise.
MonkeyPlan ReadMonkeyPlan(int default_keys);

/// True when KIT_SOAK=1: the long variants of the fault tests run too.
bool SoakEnabled();

/// How many rounds a repeated fault test makes: `normal`, or `soak` under KIT_SOAK=1.
int Rounds(int normal, int soak);

/// A folder the sanitizers write their reports to (log_path), so that a report is found even when the screen
/// has been drawn over.
class SanitizerLog {
 public:
  SanitizerLog() = default;
  /// Adds ASAN_OPTIONS and UBSAN_OPTIONS with log_path into this folder to `options` (kept options preserved).
  void Apply(LaunchOptions& options) const;
  /// Every report written so far, file by file; empty when there is none.
  std::string Reports() const;

 private:
  TempDir dir_;
};

/// Options to start `program` in `directory` with the sanitizer log applied.
LaunchOptions OptionsFor(const std::string& program, const std::filesystem::path& directory, const SanitizerLog& log);

/// utime + stime of a live process in clock ticks, or -1 when it is gone.
long CpuTicks(pid_t pid);

/// UTF-8 text (Latin, Cyrillic А..я, Ё, ё) as code page 866 bytes; any other character as '?'.
std::string ToCp866(std::string_view utf8);
/// UTF-8 text (Latin, Cyrillic) as Windows-1251 bytes; any other character as '?'.
std::string ToCp1251(std::string_view utf8);

/// Lines joined with CR LF after each.
std::string CrLfLines(std::initializer_list<std::string_view> lines);

/// The sample test of capitals in code page 866, CR LF; with `commentary` false its commentary lines are left out
/// (the score path: score window, "rezult.txt", tune).
std::string CapitalsTest(bool commentary = true);

/// Waits until tester's exit question stands on the screen or the program has ended.
testing::AssertionResult WaitForExitQuestionOrEnd(PtySession& session, Duration timeout);

/// Leaves tester from wherever it stands (title, catalog, question, final screen, help, notices): Alt+X, 'l',
/// retried a few times; success only for exit code 0.
testing::AssertionResult LeaveTester(PtySession& session);

/// The exit dialog's question.
inline constexpr const char* kExitQuestion = "Закончить работу с программой ?";

}  // namespace kit::robust
