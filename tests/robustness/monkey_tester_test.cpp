// tester under a seeded stream of random keys in a folder of good and broken test files: it never dies, never
// hangs, never trips a sanitizer, and can always be left with Alt+X and 'l'.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "key_stream.h"
#include "monkey_support.h"
#include "robust_support.h"
#include "test_corpus.h"

namespace kit::robust {
namespace {

// The default run is split over this many test cases, so that ctest can run them side by side.
constexpr int kSlots = 3;

struct SeedResult {
  int keys = 0;
  int files = 0;
  int restarts = 0;
};

std::string ReplayHint(uint64_t seed, int keys) {
  return "seed " + std::to_string(seed) + " (replay: KIT_MONKEY_SEED=" + std::to_string(seed) +
         " KIT_SOAK_KEYS=" + std::to_string(keys) + " ctest -R MonkeyTester)";
}

void RunSeed(uint64_t seed, int keys, SeedResult& result) {
  SCOPED_TRACE(ReplayHint(seed, keys));
  TempDir dir;
  result.files = WriteCorpus(dir, seed);
  SanitizerLog log;
  KeyStream stream(seed);
  RecentInput recent;
  // Keys typed before the program has set up its terminal are the kernel's (Ctrl+C would be SIGINT): wait for
  // the title screen, as a user would.
  const auto start = [&] {
    auto session = std::make_unique<PtySession>(OptionsFor(TesterPath(), dir.path(), log));
    EXPECT_TRUE(session->WaitForText("Программа тестирования"));
    return session;
  };
  auto tester = start();

  while (result.keys < keys) {
    int count = 0;
    const std::string chunk = stream.NextChunk(count);
    result.keys += count;
    recent.Add(chunk);
    if (tester->Running()) tester->Send(chunk);
    // A lone Esc is told from the start of a sequence by a pause: give it one now and then.
    const Duration quiet{chunk.back() == '\x1b' ? 120 : 25};
    ASSERT_TRUE(tester->WaitForQuiet(quiet, Duration{20000})) << "no quiet: a hang; last input: " << recent.Text();
    if (tester->Running()) continue;

    // An end: only a confirmed exit (code 0) is legitimate; then the stream goes on in a new run.
    ASSERT_FALSE(tester->exit_status()->signaled || tester->exit_status()->code != 0)
        << tester->exit_status()->Describe() << "\nlast input: " << recent.Text() << "\n"
        << tester->Dump() << log.Reports();
    ASSERT_TRUE(tester->SettingsRestored());
    ASSERT_EQ(log.Reports(), "");
    ++result.restarts;
    tester = start();
  }
  ASSERT_TRUE(LeaveTester(*tester)) << "last input: " << recent.Text();
  EXPECT_TRUE(tester->SettingsRestored());
  EXPECT_FALSE(tester->AltScreen());
  EXPECT_EQ(log.Reports(), "");
}

class MonkeyTester : public testing::TestWithParam<int> {};

TEST_P(MonkeyTester, SurvivesRandomKeys) {
  const MonkeyPlan plan = ReadMonkeyPlan(1500);
  if (plan.replay && GetParam() != 0) GTEST_SKIP() << "replaying one seed in slot 0";
  const int stride = plan.replay ? 1 : kSlots;
  SeedResult total;
  int seeds = 0;
  for (int index = GetParam(); index < plan.seeds; index += stride) {
    const uint64_t seed = plan.first_seed + static_cast<uint64_t>(index);
    SeedResult result;
    RunSeed(seed, plan.keys, result);
    if (HasFatalFailure()) return;
    std::printf("monkey tester: seed %llu: %d keys, %d files, %d legitimate exits\n",
                static_cast<unsigned long long>(seed), result.keys, result.files, result.restarts);
    total.keys += result.keys;
    total.files += result.files;
    total.restarts += result.restarts;
    ++seeds;
  }
  std::printf("monkey tester slot %d: %d seeds, %d keys, %d files, %d legitimate exits, failures: 0\n", GetParam(),
              seeds, total.keys, total.files, total.restarts);
}

INSTANTIATE_TEST_SUITE_P(Slots, MonkeyTester, testing::Range(0, kSlots));

}  // namespace
}  // namespace kit::robust
