// grader under seeded random typed lines: numbers, words, huge numbers, blanks, Backspace storms. It never dies,
// never hangs, never trips a sanitizer, and ends with exit code 0 when told not to repeat.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "harness/keys.h"
#include "key_stream.h"
#include "monkey_support.h"
#include "robust_support.h"

namespace kit::robust {
namespace {

constexpr int kSlots = 2;

struct GraderRun {
  TempDir dir;
  SanitizerLog log;
  std::unique_ptr<PtySession> grader;
  RecentInput recent;
  int lines = 0;
  int restarts = 0;

  // Waits for the first prompt: keys typed before the program has set up its terminal are the kernel's.
  void Start() {
    grader = std::make_unique<PtySession>(OptionsFor(GraderPath(), dir.path(), log));
    EXPECT_TRUE(grader->WaitForText("T="));
  }

  // Types `count` random lines; a legitimate end (exit code 0) starts grader afresh.
  void TypeLines(LineStream& stream, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string line = stream.NextLine();
      ++lines;
      recent.Add(line);
      if (grader->Running()) grader->Send(line);
      ASSERT_TRUE(grader->WaitForQuiet(Duration{25}, Duration{20000})) << "no quiet: a hang; " << recent.Text();
      if (grader->Running()) continue;
      ASSERT_EQ(*grader->exit_status(), (e2e::ExitStatus{false, 0, 0})) << "last input: " << recent.Text() << "\n"
                                                                        << grader->Dump() << log.Reports();
      ASSERT_TRUE(grader->SettingsRestored());
      ASSERT_EQ(log.Reports(), "");
      ++restarts;
      Start();
    }
  }
};

class MonkeyGrader : public testing::TestWithParam<int> {};

TEST_P(MonkeyGrader, SurvivesRandomLinesAndEndsWithRepeatAnswerTwo) {
  const MonkeyPlan plan = ReadMonkeyPlan(250);
  if (plan.replay && GetParam() != 0) GTEST_SKIP() << "replaying one seed in slot 0";
  const int stride = plan.replay ? 1 : kSlots;
  int total_lines = 0;
  for (int index = GetParam(); index < plan.seeds; index += stride) {
    const uint64_t seed = plan.first_seed + static_cast<uint64_t>(index);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: KIT_MONKEY_SEED=" + std::to_string(seed) +
                 " KIT_SOAK_KEYS=" + std::to_string(plan.keys) + " ctest -R MonkeyGrader)");
    GraderRun run;
    run.Start();
    LineStream stream(seed);
    run.TypeLines(stream, plan.keys);
    if (HasFatalFailure()) return;

    // From any of the three prompts: a count, points, and a repeat answer other than 1 end the program.
    for (const char* line : {"\r", "10\r", "7\r", "2\r"}) {
      if (!run.grader->Running()) break;
      run.grader->Send(line);
      ASSERT_TRUE(run.grader->WaitForQuiet(Duration{50}, Duration{20000}));
    }
    // Bells for keys typed past a full line hold the program for a while before it reads on.
    ASSERT_TRUE(run.grader->WaitForExitCode(0, Duration{60000})) << run.recent.Text();
    EXPECT_TRUE(run.grader->SettingsRestored());
    EXPECT_EQ(run.log.Reports(), "");
    std::printf("monkey grader: seed %llu: %d lines, %d legitimate exits\n", static_cast<unsigned long long>(seed),
                run.lines, run.restarts);
    total_lines += run.lines;
  }
  std::printf("monkey grader slot %d: %d lines, failures: 0\n", GetParam(), total_lines);
}

INSTANTIATE_TEST_SUITE_P(Slots, MonkeyGrader, testing::Range(0, kSlots));

// Ctrl+C, which the stream above leaves out, ends grader at any moment of its input with the terminal given back.
TEST(MonkeyGraderBreak, CtrlCAfterRandomLinesEndsCleanly) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GraderRun run;
    run.Start();
    LineStream stream(seed);
    run.TypeLines(stream, static_cast<int>(seed * 3));
    if (HasFatalFailure()) return;
    // Half of the time in the middle of a typed line.
    if (seed % 2 == 0) run.grader->Send("12 ab");
    run.grader->Send(e2e::key::kCtrlC);
    ASSERT_TRUE(run.grader->WaitForExit()) << run.recent.Text();
    EXPECT_EQ(*run.grader->exit_status(), (e2e::ExitStatus{false, 130, 0}));
    EXPECT_TRUE(run.grader->SettingsRestored());
    EXPECT_FALSE(run.grader->AltScreen());
    EXPECT_EQ(run.log.Reports(), "");
  }
}

}  // namespace
}  // namespace kit::robust
