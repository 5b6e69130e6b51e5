#pragma once
// What every section of the benchmark shares: a line of the table, medians, and tester started in the harness.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace kit::bench {

/// One line of the table.
struct Row {
  std::string figure;
  std::string value;
  std::string reference;
  std::string ratio;
  std::string target;
  std::string verdict;
};

/// `value` with `decimals` digits after the point.
std::string Fixed(double value, int decimals = 2);

/// The median of `values`; 0 of none.
double Median(std::vector<double> values);

/// The order the `count` contenders of a timing run in, for each of `runs` rounds: shuffled, the same for every
/// benchmark run, so that each follows each of the others about as often. A program that starts right after a
/// heavy one (dialog, a cat of 50 MiB) finds the caches cold, and a fixed order would lay that on one of them.
std::vector<std::vector<size_t>> ShuffledRounds(int runs, size_t count);

/// A duration in milliseconds.
double Milliseconds(std::chrono::steady_clock::duration d);

/// The bytes as C escapes, for reading what a key press wrote.
std::string Escaped(std::string_view bytes);

/// The first `bytes` bytes of the UTF-8 `text` at most, no character cut.
std::string Utf8Prefix(const std::string& text, size_t bytes);

/// Throws with `what` and the harness's message when `result` failed.
void Require(const testing::AssertionResult& result, std::string_view what);

/// `program` with `args` started in `directory` on the harness's terminal, every byte it writes kept.
std::unique_ptr<e2e::PtySession> Start(const std::string& program, const std::vector<std::string>& args,
                                       const std::filesystem::path& directory);

/// True when the title screen is whole: its title and its hint line.
bool TitleShown(const e2e::ScreenSnapshot& screen);

/// tester started in `directory`, on its title screen and waiting.
std::unique_ptr<e2e::PtySession> StartAtTitle(const std::string& tester, const e2e::TempDir& directory);

/// tester in `directory` (one test), on the first question's screen.
std::unique_ptr<e2e::PtySession> StartAtFirstQuestion(const std::string& tester, const e2e::TempDir& directory);

}  // namespace kit::bench
