#include "startup_speed.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "harness/screen_snapshot.h"
#include "harness/temp_dir.h"
#include "process_stats.h"
#include "raw_pty_run.h"
#include "replay_terminal.h"

extern char** environ;

namespace kit::bench {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view kTitleText = "Программа тестирования";
constexpr std::string_view kTitleHint = "Продолжение";
constexpr milliseconds kLimit{10000};

// A program as the benchmark starts it, and what its first frame is.
struct Contender {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::vector<std::string_view> texts;  // what its complete first frame shows
  std::string frame;                    // the bytes of that frame, from the untimed run
  e2e::ScreenSnapshot screen;           // the screen they leave
  std::vector<double> times;
};

e2e::ScreenSnapshot Replayed(std::string_view bytes) {
  ReplayTerminal terminal;
  terminal.Feed(bytes);
  return terminal.Screen();
}

bool Shows(const e2e::ScreenSnapshot& screen, const std::vector<std::string_view>& texts) {
  return std::all_of(texts.begin(), texts.end(), [&](std::string_view text) { return screen.Contains(text); });
}

// The untimed run: reads until the expected texts show and the program has gone quiet; keeps the bytes and the
// screen. `idle_ticks`, when given, gets the CPU the program spent over 3 s waiting after that.
void FindFirstFrame(Contender& contender, const std::string& directory, long* idle_ticks = nullptr) {
  RawPtyRun run;
  run.Start(contender.path, contender.args, directory);
  const auto deadline = Clock::now() + kLimit;
  for (;;) {
    if (!run.ReadUntilQuiet(milliseconds{300}, kLimit)) {
      throw std::runtime_error(contender.name + " kept writing at start-up");
    }
    contender.screen = Replayed(run.Output());
    if (!run.Output().empty() && Shows(contender.screen, contender.texts)) break;
    if (Clock::now() >= deadline) {
      throw std::runtime_error(contender.name + " did not show its first frame:\n" + contender.screen.Dump());
    }
  }
  contender.frame = run.Output();
  if (idle_ticks != nullptr) {
    const long before = CpuTicks(run.pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    *idle_ticks = CpuTicks(run.pid()) - before;
  }
}

// One timed run: from the start of the program until its whole first frame has come; the screen is rebuilt from
// the bytes and checked once the clock has stopped.
double TimedStart(Contender& contender, const std::string& directory) {
  RawPtyRun run;  // the pseudo-terminal made before the clock starts, for every program alike
  const auto start = Clock::now();
  run.Start(contender.path, contender.args, directory);
  const bool complete = run.ReadUntil(contender.frame.size(), kLimit);
  const auto end = Clock::now();
  if (!complete) throw std::runtime_error(contender.name + " wrote less than its first frame");
  const e2e::ScreenSnapshot screen = Replayed(run.Output());
  if (!(screen == contender.screen)) {
    throw std::runtime_error(contender.name + " showed another screen at start-up: " +
                             std::string(e2e::SameScreen(contender.screen, screen).message()));
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

Row Beside(const std::string& figure, const Contender& ours, const Contender& theirs, double target) {
  const double a = Median(ours.times);
  const double b = Median(theirs.times);
  return {figure,
          Fixed(a) + " ms",
          Fixed(b) + " ms " + theirs.name + " (" + std::to_string(theirs.frame.size()) + " B)",
          Fixed(a / b),
          target > 0 ? "<= " + Fixed(target, 1) : "report",
          target > 0 ? (a <= target * b ? "ok" : "over") : "-"};
}

// `program` as a package installs it, without its debugging sections (as `strip` leaves it), copied into
// `folder`; the program itself where strip is missing or fails. A build's programs carry tens of megabytes of
// debugging sections, and exec pays for the larger file although it maps none of them.
std::string Stripped(const std::string& program, const std::filesystem::path& folder) {
  const std::string copy = (folder / std::filesystem::path(program).filename()).string();
  std::string strip = "strip";
  std::string output = "-o";
  std::string input = program;
  std::string target = copy;
  char* args[] = {strip.data(), output.data(), target.data(), input.data(), nullptr};
  pid_t pid = -1;
  int status = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args, environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return program;
  }
  return copy;
}

}  // namespace

std::vector<Row> MeasureStartup(const std::string& tester, int runs) {
  e2e::TempDir directory;
  const std::string folder = directory.path().string();
  std::vector<Row> rows;

  // Every program of ours as the package installs it, stripped; dialog and whiptail come so from Debian.
  e2e::TempDir programs;
  Contender ours{"tester", Stripped(tester, programs.path()), {}, {kTitleText, kTitleHint}, {}, {}, {}};
  long idle_ticks = 0;
  FindFirstFrame(ours, folder, &idle_ticks);
  rows.push_back({"idle CPU, 3 s on the title screen", std::to_string(idle_ticks) + " ticks", "-", "-", "0",
                  idle_ticks == 0 ? "ok" : "over"});

  // tester's own frame, byte for byte, for the static program to write.
  e2e::TempDir frames;
  frames.WriteFile("first-frame.bin", ours.frame);
  Contender floor{"static C program",
                  Stripped(KIT_FRAME_THEN_WAIT_PATH, programs.path()),
                  {(frames.path() / "first-frame.bin").string()},
                  ours.texts,
                  {},
                  {},
                  {}};
  FindFirstFrame(floor, folder);
  if (floor.frame != ours.frame) throw std::runtime_error("the static C program did not write tester's frame");
  // The same program linked dynamically: the share of a start that the dynamic loader alone takes.
  Contender loaded{"dynamic C program",
                   Stripped(KIT_FRAME_THEN_WAIT_DYNAMIC_PATH, programs.path()),
                   floor.args,
                   ours.texts,
                   {},
                   {},
                   {}};
  FindFirstFrame(loaded, folder);
  if (loaded.frame != ours.frame) throw std::runtime_error("the dynamic C program did not write tester's frame");

  std::vector<Contender> peers;
  const std::string message(kTitleText);
  if (access("/usr/bin/dialog", X_OK) == 0) {
    peers.push_back(
        {"dialog --msgbox", "/usr/bin/dialog", {"--msgbox", message, "7", "40"}, {kTitleText, "OK"}, {}, {}, {}});
  }
  if (access("/usr/bin/whiptail", X_OK) == 0) {
    peers.push_back(
        {"whiptail --msgbox", "/usr/bin/whiptail", {"--msgbox", message, "7", "40"}, {kTitleText, "Ok"}, {}, {}, {}});
  }
  for (Contender& peer : peers) FindFirstFrame(peer, folder);

  std::vector<Contender*> everyone{&ours, &floor, &loaded};
  for (Contender& peer : peers) everyone.push_back(&peer);
  for (const std::vector<size_t>& round : ShuffledRounds(runs, everyone.size())) {
    for (const size_t i : round) everyone[i]->times.push_back(TimedStart(*everyone[i], folder));
  }

  const std::string median = " (median of " + std::to_string(runs) + ")";
  rows.push_back(Beside("start-up to the complete title screen, beside a static C program writing the same " +
                            std::to_string(ours.frame.size()) + " B" + median,
                        ours, floor, 1.2));
  rows.push_back(
      Beside("  the same C program linked dynamically, beside it (the dynamic loader's share)", loaded, floor, 0));
  rows.push_back(Beside("  tester beside the dynamically linked C program", ours, loaded, 0));
  const Contender* dialog = nullptr;
  for (const Contender& peer : peers) {
    const bool is_dialog = peer.name.starts_with("dialog");
    if (is_dialog) dialog = &peer;
    rows.push_back(Beside("  tester beside " + peer.name, ours, peer, is_dialog ? 0.6 : 0));
  }
  if (dialog != nullptr) {
    rows.push_back(Beside("  the static C program beside dialog (the harness's share)", floor, *dialog, 0));
  } else {
    rows.push_back({"  tester beside dialog", "-", "dialog missing", "-", "<= 0.6", "-"});
  }
  return rows;
}

}  // namespace kit::bench
