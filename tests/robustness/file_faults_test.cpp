// The files under tester changing or failing: a test file gone between the catalog and the scan or during a run,
// "rezult.txt" that cannot be written (read-only folder, full file system, a directory), a link in its place,
// and a kill during the write, which must leave the old contents or the new, never a part.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "harness/keys.h"
#include "robust_support.h"

namespace kit::robust {
namespace {

using namespace e2e;
namespace fs = std::filesystem;

const std::string kTitle = "Программа тестирования";
const std::string kNotSaved = "Результат не удалось записать в файл rezult.txt";

std::string ResultBytes(int score) { return ToCp866("Ваш итоговый балл=" + std::to_string(score)) + "\r\n"; }

// From the start to the typed answer of the last question, "Рим" typed but not yet entered.
testing::AssertionResult ReachLastAnswer(PtySession& tester) {
  if (auto r = tester.WaitForText(kTitle); !r) return r;
  tester.Send(key::kEnter);
  if (auto r = tester.WaitForText("Столицы Европы"); !r) return r;
  tester.Send(key::kEnter);
  if (auto r = tester.WaitForText("Марсель"); !r) return r;
  tester.Send(std::string(key::kDown) + std::string(key::kEnter));
  if (auto r = tester.WaitForText("Ответ"); !r) return r;
  tester.Send("Рим");
  return tester.WaitForText("Рим");
}

// Names in `dir` that look like the result file's temporary copies.
std::string TemporaryFiles(const fs::path& dir) {
  std::string found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("rezult.txt.", 0) == 0) found += name + " ";
  }
  return found;
}

bool PrivateMountsWork() {
  return geteuid() == 0 && std::system("unshare -m --propagation private true >/dev/null 2>&1") == 0;
}

// tester started by a shell in a private mount namespace, after `prepare` has set up mounts on $D; after it ends
// the shell lists $D as tester saw it, below the word LISTING, and ends with tester's exit code.
LaunchOptions InPrivateMounts(const fs::path& dir, const std::string& prepare, const SanitizerLog& log) {
  LaunchOptions options = OptionsFor("/usr/bin/unshare", dir, log);
  options.args = {"-m",      "--propagation",
                  "private", "/bin/sh",
                  "-c",      prepare + " && cd \"$D\" && \"$TESTER\"; code=$?; echo LISTING; ls -a1; exit $code"};
  options.env.emplace_back("D", dir.string());
  options.env.emplace_back("TESTER", TesterPath());
  return options;
}

// The score window with the notice that the file could not be saved; the program goes on and leaves normally.
void ExpectScoreShownButNotSaved(PtySession& tester) {
  ASSERT_TRUE(ReachLastAnswer(tester));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Ваш итоговый балл: 5"));
  ASSERT_TRUE(tester.WaitForText(kNotSaved));
  ASSERT_TRUE(LeaveTester(tester));
}

// --- The test file changing under the program ---

// A FIFO once held the program for ever in the open (no writer comes), /dev/zero in an endless read.
enum class Change { kDeleted, kDirectory, kEmptiedInPlace, kFifo, kLinkToDevZero };

void ApplyChange(const TempDir& dir, Change change) {
  const fs::path file = dir.path() / "capitals.tst";
  fs::remove(file);
  if (change == Change::kDirectory) fs::create_directory(file);
  if (change == Change::kEmptiedInPlace) std::ofstream(file, std::ios::trunc);
  if (change == Change::kFifo) {
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  }
  if (change == Change::kLinkToDevZero) fs::create_symlink("/dev/zero", file);
}

class TestFileChanged : public testing::TestWithParam<Change> {};

TEST_P(TestFileChanged, BetweenCatalogAndScanGivesOneClearErrorAndTheTerminalBack) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest());
  SanitizerLog log;
  PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
  ASSERT_TRUE(tester.WaitForText(kTitle));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Столицы Европы"));
  ApplyChange(dir, GetParam());
  tester.Send(key::kEnter);
  if (GetParam() == Change::kEmptiedInPlace) {
    // An empty test is still a test: no questions, and the program goes on.
    ASSERT_TRUE(tester.WaitForQuiet());
    ASSERT_TRUE(LeaveTester(tester));
  } else {
    ASSERT_TRUE(tester.WaitForExit());
    const ExitStatus& status = *tester.exit_status();
    EXPECT_TRUE(!status.signaled && (status.code == 2 || status.code == 3)) << status.Describe();
    EXPECT_TRUE(tester.Screen().Contains("capitals.tst")) << "the error names the file\n" << tester.Dump();
    EXPECT_FALSE(tester.AltScreen());
  }
  EXPECT_TRUE(tester.SettingsRestored());
  EXPECT_TRUE(tester.CursorVisible());
  EXPECT_EQ(log.Reports(), "");
}

void ChangeDuringTheRun(Change change) {
  for (const bool before_second_question : {true, false}) {
    SCOPED_TRACE(before_second_question ? "changed at question 1" : "changed at the last answer");
    TempDir dir;
    dir.WriteFile("capitals.tst", CapitalsTest());
    SanitizerLog log;
    PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
    ASSERT_TRUE(tester.WaitForText(kTitle));
    tester.Send(key::kEnter);
    ASSERT_TRUE(tester.WaitForText("Столицы Европы"));
    tester.Send(key::kEnter);
    ASSERT_TRUE(tester.WaitForText("Марсель"));
    if (before_second_question) ApplyChange(dir, change);
    tester.Send(std::string(key::kDown) + std::string(key::kEnter));
    ASSERT_TRUE(tester.WaitForQuiet());
    if (tester.Screen().Contains("Ответ")) {
      if (!before_second_question) ApplyChange(dir, change);
      tester.Send("Рим\r");
    } else {
      tester.Send(key::kEnter);  // the second question came out empty: nothing to choose, Enter goes on
    }
    // Whatever was still readable: the commentary, or the score (shown, and written to "rezult.txt").
    ASSERT_TRUE(tester.WaitUntil(
        [](const ScreenSnapshot& s) { return s.Contains("Отлично!") || s.Contains("Ваш итоговый балл: "); },
        "the commentary or the score"));
    if (tester.Screen().Contains("Ваш итоговый балл: ")) {
      EXPECT_EQ(dir.ReadFile("rezult.txt"), ResultBytes(tester.Screen().Contains("балл: 5") ? 5 : 2));
    }
    ASSERT_TRUE(LeaveTester(tester));
    EXPECT_TRUE(tester.SettingsRestored());
    EXPECT_EQ(log.Reports(), "");
  }
}

// A file emptied in place keeps no commentary block: the score is shown and written instead.
TEST_P(TestFileChanged, DuringTheRunLosesNothing) { ChangeDuringTheRun(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Changes, TestFileChanged,
                         testing::Values(Change::kDeleted, Change::kDirectory, Change::kEmptiedInPlace, Change::kFifo,
                                         Change::kLinkToDevZero),
                         [](const testing::TestParamInfo<Change>& param_info) {
                           switch (param_info.param) {
                             case Change::kDeleted: return std::string("Deleted");
                             case Change::kDirectory: return std::string("ReplacedByDirectory");
                             case Change::kEmptiedInPlace: return std::string("EmptiedInPlace");
                             case Change::kFifo: return std::string("ReplacedByFifo");
                             case Change::kLinkToDevZero: return std::string("ReplacedByLinkToDevZero");
                           }
                           return std::string("Unknown");
                         });

// --- The result file ---

TEST(ResultFile, NormalRunWritesExactBytesAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  SanitizerLog log;
  PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
  ASSERT_TRUE(ReachLastAnswer(tester));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Ваш итоговый балл: 5"));
  ASSERT_TRUE(LeaveTester(tester));
  EXPECT_EQ(dir.ReadFile("rezult.txt"), ResultBytes(5));
  EXPECT_EQ(TemporaryFiles(dir.path()), "");
  EXPECT_EQ(log.Reports(), "");
}

TEST(ResultFile, LinkInItsPlaceIsReplacedAndItsTargetUntouched) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  dir.WriteFile("other.txt", "keep me\n");
  fs::create_symlink("other.txt", dir.path() / "rezult.txt");
  SanitizerLog log;
  PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
  ASSERT_TRUE(ReachLastAnswer(tester));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Ваш итоговый балл: 5"));
  EXPECT_FALSE(tester.Screen().Contains(kNotSaved));
  ASSERT_TRUE(LeaveTester(tester));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "rezult.txt"));
  EXPECT_EQ(dir.ReadFile("rezult.txt"), ResultBytes(5));
  EXPECT_EQ(dir.ReadFile("other.txt"), "keep me\n");
  EXPECT_EQ(TemporaryFiles(dir.path()), "");
}

TEST(ResultFile, DirectoryInItsPlaceShowsTheScoreWithTheNotice) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  fs::create_directory(dir.path() / "rezult.txt");
  SanitizerLog log;
  PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
  ExpectScoreShownButNotSaved(tester);
  EXPECT_TRUE(fs::is_directory(dir.path() / "rezult.txt"));
  EXPECT_EQ(TemporaryFiles(dir.path()), "");
  EXPECT_EQ(log.Reports(), "");
}

TEST(ResultFile, ReadOnlyFolderShowsTheScoreWithTheNotice) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  SanitizerLog log;
  if (geteuid() != 0) {
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
    ExpectScoreShownButNotSaved(tester);
    fs::permissions(dir.path(), fs::perms::owner_all);
  } else {
    // Root writes into any folder whatever its mode: a read-only bind mount stops it.
    if (!PrivateMountsWork()) GTEST_SKIP() << "running as root without private mounts: no read-only folder to be had";
    PtySession tester(
        InPrivateMounts(dir.path(), "mount --bind \"$D\" \"$D\" && mount -o remount,bind,ro \"$D\"", log));
    ExpectScoreShownButNotSaved(tester);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "rezult.txt"));
  EXPECT_EQ(TemporaryFiles(dir.path()), "");
  EXPECT_EQ(log.Reports(), "");
}

// A folder the pupil cannot write, with a "rezult.txt" he can: the score once was lost, as the write went through
// a temporary file in the folder; now the old file is rewritten in place.
TEST(ResultFile, ReadOnlyFolderWithAWritableResultFileGetsTheScore) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  SanitizerLog log;
  const auto score_written = [](PtySession& tester) {
    ASSERT_TRUE(ReachLastAnswer(tester));
    tester.Send(key::kEnter);
    ASSERT_TRUE(tester.WaitForText("Ваш итоговый балл: 5"));
    EXPECT_FALSE(tester.Screen().Contains(kNotSaved)) << tester.Dump();
    ASSERT_TRUE(LeaveTester(tester));
  };
  if (geteuid() != 0) {
    dir.WriteFile("rezult.txt", ResultBytes(1));
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
    score_written(tester);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(dir.ReadFile("rezult.txt"), ResultBytes(5));
  } else {
    // Root: the folder a read-only mount, the result file a writable file mounted over its name.
    if (!PrivateMountsWork()) GTEST_SKIP() << "running as root without private mounts: no read-only folder to be had";
    TempDir writable;
    writable.WriteFile("rezult.txt", ResultBytes(1));
    dir.WriteFile("rezult.txt", "");
    LaunchOptions options = InPrivateMounts(dir.path(),
                                            "mount --bind \"$D\" \"$D\" && mount -o remount,bind,ro \"$D\" && "
                                            "mount --bind \"$R/rezult.txt\" \"$D/rezult.txt\"",
                                            log);
    options.env.emplace_back("R", writable.path().string());
    PtySession tester(options);
    score_written(tester);
    EXPECT_EQ(writable.ReadFile("rezult.txt"), ResultBytes(5));
  }
  EXPECT_EQ(TemporaryFiles(dir.path()), "");
  EXPECT_EQ(log.Reports(), "");
}

TEST(ResultFile, FullFileSystemShowsTheScoreWithTheNoticeAndLeavesNoTemporaryFile) {
  if (!PrivateMountsWork()) GTEST_SKIP() << "needs root and unshare -m for a small tmpfs";
  TempDir source;
  source.WriteFile("capitals.tst", CapitalsTest(false));
  TempDir dir;
  SanitizerLog log;
  LaunchOptions options =
      InPrivateMounts(dir.path(),
                      "mount -t tmpfs -o size=64k tmpfs \"$D\" && cp \"$SRC/capitals.tst\" \"$D/\" && "
                      "{ dd if=/dev/zero of=\"$D/filler\" bs=4k 2>/dev/null; true; }",
                      log);
  options.env.emplace_back("SRC", source.path().string());
  PtySession tester(options);
  ExpectScoreShownButNotSaved(tester);
  ASSERT_TRUE(tester.WaitForText("LISTING"));
  const ScreenSnapshot listing = tester.Screen();
  EXPECT_TRUE(listing.Contains("filler")) << tester.Dump();
  EXPECT_FALSE(listing.Contains("rezult.txt")) << "neither the file nor a temporary copy\n" << tester.Dump();
  EXPECT_EQ(log.Reports(), "");
}

TEST(ResultFile, KillDuringTheWriteLeavesTheOldContentsOrTheNew) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest(false));
  SanitizerLog log;
  std::mt19937 random(8);
  const int rounds = Rounds(6, 60);
  int old_kept = 0, new_written = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    dir.WriteFile("rezult.txt", ResultBytes(1));
    PtySession tester(OptionsFor(TesterPath(), dir.path(), log));
    ASSERT_TRUE(ReachLastAnswer(tester));
    const int delay_us = static_cast<int>(random() % 30000);
    tester.Send(key::kEnter);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(tester.pid(), SIGKILL);
    ASSERT_TRUE(tester.WaitForExit());
    const std::string now = dir.ReadFile("rezult.txt");
    EXPECT_TRUE(now == ResultBytes(1) || now == ResultBytes(5)) << "after " << delay_us << " us: \"" << now << "\"";
    (now == ResultBytes(1) ? old_kept : new_written) += 1;
  }
  std::printf("kill -9 during the write: %d rounds, old contents kept %d, new contents %d, torn 0\n", rounds, old_kept,
              new_written);
  EXPECT_EQ(log.Reports(), "");
}

}  // namespace
}  // namespace kit::robust
