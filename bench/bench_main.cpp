// Measures tester as a pupil runs it, in a pseudo-terminal read back through libvterm, and prints a table of
// figures beside their references (the floor of bytes, Debian's dialog, cat). Reports only: nothing here fails
// on a time, since machines are noisy; ratios measured within one run are the figures.
//
//   kit_bench [--runs N] [--raw] [--only SECTION] [--tester PATH]
//     --runs N        start-up runs of each program (default 60); the other medians take fewer
//     --raw           print the bytes each measured key press wrote, escaped, on standard error
//     --only SECTION  one section: frame, keys, question, answer, startup, catalog, scan, memory, class; or paged,
//                     the paged screens' part of keys alone
//     --tester PATH   another build of tester (to compare before and after a change)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "fixtures.h"
#include "floor_bytes.h"
#include "harness/class_server.h"
#include "harness/keys.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"
#include "key_cost.h"
#include "paged_keys.h"
#include "process_stats.h"
#include "scan_speed.h"
#include "startup_speed.h"

namespace kit::bench {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::Duration;
using e2e::PtySession;
using e2e::ScreenSnapshot;
using e2e::TempDir;

constexpr std::string_view kExitQuestion = "Закончить работу";
constexpr std::string_view kDialogText = "Программа тестирования";

struct Options {
  int startup_runs = 60;
  bool raw = false;
  std::string only;  // empty: every section
  std::string tester = KIT_TESTER_PATH;

  bool Runs(std::string_view section) const { return only.empty() || only == section; }
};

// The time from sending `key` to the last byte of the answer (the answer ends with `quiet` of silence).
double KeyLatency(PtySession& session, std::string_view key, Duration quiet = Duration{60}) {
  const uint64_t bytes_before = session.BytesReceived();
  const auto start = Clock::now();
  session.Send(key);
  auto last = start;
  uint64_t seen = bytes_before;
  for (;;) {
    session.Running();
    const auto now = Clock::now();
    if (session.BytesReceived() != seen) {
      seen = session.BytesReceived();
      last = now;
    } else if (seen != bytes_before && now - last > quiet) {
      break;
    } else if (now - start > std::chrono::seconds(3)) {
      throw std::runtime_error("no answer to a key within 3 s");
    }
  }
  return Milliseconds(last - start);
}

// A bare echo on the same kind of pseudo-terminal: cat in raw mode, writing back each key it reads.
double EchoLatency(const TempDir& directory, int presses) {
  auto echo = Start("/bin/sh", {"-c", "stty raw -echo; echo ready; exec cat"}, directory.path());
  Require(echo->WaitForText("ready"), "the echo");
  Require(echo->WaitForQuiet(Duration{100}), "quiet echo");
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) times.push_back(KeyLatency(*echo, "x"));
  return Median(times);
}

// A bare echo (cat in raw mode on the same kind of pseudo-terminal) sent the bytes tester wrote for each of its key
// presses right after that press, each written back before the next: the same bytes through the same pty, at the
// same moment of the machine, so that a busy spell weighs on both alike. Each answer waits out the same quiet as
// each of tester's key presses, so that the echo too meets every key with its caches gone cold: sent back to back,
// its answers cost it about half as much.
class EchoOfAnswers {
 public:
  explicit EchoOfAnswers(const TempDir& directory)
      : echo_(Start("/bin/sh", {"-c", "stty raw -echo; echo ready; exec cat"}, directory.path())) {
    Require(echo_->WaitForText("ready"), "the echo");
    Require(echo_->WaitForQuiet(Duration{100}), "quiet echo");
    before_ = CpuNanoseconds(echo_->pid());
  }

  /// Sends `answer` and waits for it to come back whole, then for the quiet after it.
  void Answer(const std::string& answer) {
    const uint64_t received = echo_->BytesReceived();
    echo_->Send(answer);
    Require(echo_->WaitUntil([&](const ScreenSnapshot&) { return echo_->BytesReceived() >= received + answer.size(); },
                             "the echo of an answer", Duration{1500}),
            "the echo of an answer");
    Require(echo_->WaitForQuiet(kQuietAfterKey), "quiet after an answer");
    ++answers_;
  }

  /// The echo's CPU time per answer so far, in microseconds; -1 when the kernel does not tell.
  double CpuMicrosecondsPerAnswer() const {
    const int64_t after = CpuNanoseconds(echo_->pid());
    if (before_ < 0 || after < 0 || answers_ == 0) return -1;
    return static_cast<double>(after - before_) / 1000.0 / answers_;
  }

 private:
  std::unique_ptr<PtySession> echo_;
  int64_t before_ = -1;
  int answers_ = 0;
};

Row LatencyRow(const std::string& figure, const std::vector<double>& ours, double echo) {
  const double median = Median(ours);
  return {figure,
          Fixed(median, 3) + " ms",
          Fixed(echo, 3) + " ms bare pty echo",
          Fixed(median - echo, 3) + " ms more",
          "report",
          "-"};
}

// The first frame: every byte from the start to the complete title screen, beside the floor from a fresh
// terminal (which has to enter the alternate screen too).
void MeasureFirstFrame(const std::string& tester, const Options& options, std::vector<Row>& rows) {
  TempDir directory;
  auto session = StartAtTitle(tester, directory);
  const KeyCost floors = Floors("", session->Screen(), CursorOf(*session), "first frame", "\x1b[?1049h");
  KeyCost cost = floors;
  cost.bytes = session->BytesReceived();
  if (options.raw) {
    std::cerr << "first frame: " << cost.bytes << " bytes\n  " << Escaped(session->RawOutput())
              << "\n  floor: " << Escaped(cost.floor_bytes) << "\n";
  }
  rows.push_back(KeyRow("bytes: first frame, title screen", MedianCost({cost})));
}

constexpr int kMenuPresses = 30;

// The 50 descriptions as a peer's menu of a box of the screen's 25 rows: 17 rows of entries in both (the catalog's
// list has 20), the most their frames, prompt and buttons leave.
std::vector<std::string> MenuArguments(bool whiptail, std::string (*description)(int)) {
  std::vector<std::string> args{"--menu", "Выберите тест", "25", "80", whiptail ? "17" : "19"};
  for (int i = 1; i <= 50; ++i) {
    args.push_back(std::to_string(i));
    args.push_back(description(i));
  }
  return args;
}

// `presses` Down keys as a terminal in the application cursor mode sends them: the peers switch the cursor keys
// to that form (smkx), as curses programs do.
std::vector<std::string> PeerDownKeys(int presses) { return std::vector<std::string>(presses, "\x1bOB"); }

// The plain highlight moves and the moves that scroll the list, of kMenuPresses Down presses from the top of the
// catalog in `session`; what tester wrote for each press goes to `echo`, when there is one, right after it.
struct CatalogMoves {
  KeyFigure move;
  KeyFigure scroll;
};

CatalogMoves MeasureCatalogDowns(PtySession& session, bool raw, EchoOfAnswers* echo) {
  std::vector<KeyCost> moves, scrolls;
  // The 50 entries take more rows than the list has: going down from the top, the list scrolls now and then.
  for (int i = 0; i < kMenuPresses; ++i) {
    const ScreenSnapshot before = session.Screen();
    const size_t raw_before = session.RawOutput().size();
    const KeyCost cost = MeasureKey(session, e2e::key::kDown, raw, "catalog Down");
    if (echo != nullptr) echo->Answer(session.RawOutput().substr(raw_before));
    (ChangedRows(before, session.Screen()) > 2 ? scrolls : moves).push_back(cost);
  }
  return {MedianCost(moves), MedianCost(scrolls)};
}

// The rows of one catalog's moves, beside the peers' menus of the same 50 descriptions.
void CatalogMoveRows(const CatalogMoves& ours, std::string (*description)(int), const TempDir& directory, bool raw,
                     const std::string& which, const std::string& peers, std::vector<Row>& rows) {
  rows.push_back(KeyRow("bytes/key: highlight move, catalog of 50" + which, ours.move));
  rows.push_back(KeyRow("bytes/key: move that scrolls the catalog's list" + which, ours.scroll));
  PeerBytes dialog, whiptail;
  const std::string first = Utf8Prefix(description(1), 20);
  if (HavePeer("dialog")) {
    dialog = MeasurePeerKeys("/usr/bin/dialog", MenuArguments(false, description), directory, first,
                             PeerDownKeys(kMenuPresses), raw);
  }
  if (HavePeer("whiptail")) {
    whiptail = MeasurePeerKeys("/usr/bin/whiptail", MenuArguments(true, description), directory, first,
                               PeerDownKeys(kMenuPresses), raw);
  }
  rows.push_back(PeerRow("  highlight move beside the peers' menus of the same 50" + peers, ours.move.bytes,
                         dialog.move, whiptail.move));
  rows.push_back(
      PeerRow("  scrolling move beside the peers' menus", ours.scroll.bytes, dialog.scroll, whiptail.scroll));
}

// Key presses in the catalog of the 50 large tests: highlight moves, moves that scroll the list, the help pop-up,
// the yes/no dialog; beside them, dialog's and whiptail's menus of the same 50 descriptions. Then the same moves
// in a catalog whose descriptions each fit one line, which the peers' menus show whole as well.
void MeasureCatalogKeys(const std::string& tester, const TempDir& directory, const Options& options,
                        std::vector<Row>& rows) {
  auto session = StartAtTitle(tester, directory);
  session->Send(e2e::key::kEnter);
  Require(session->WaitForText("Найдено 50 тестов."), "catalog");
  Require(session->WaitForQuiet(Duration{150}), "quiet catalog");
  std::vector<KeyCost> help_open, help_close, dialog_open, dialog_close;
  // Tester's CPU time over the Downs, each answered by the echo in turn (the benchmark's own work, the floors, is
  // not tester's, and tester waits for the next key while the echo answers).
  EchoOfAnswers echo(directory);
  const int64_t cpu_before = CpuNanoseconds(session->pid());
  const CatalogMoves varied = MeasureCatalogDowns(*session, options.raw, &echo);
  const int64_t cpu_after = CpuNanoseconds(session->pid());
  const double echo_us = echo.CpuMicrosecondsPerAnswer();
  for (int i = 0; i < 3; ++i) {
    help_open.push_back(MeasureKey(*session, e2e::key::kF1, options.raw, "catalog F1"));
    help_close.push_back(MeasureKey(*session, "x", options.raw, "catalog help closed"));
    dialog_open.push_back(MeasureKey(*session, e2e::key::Alt("x"), options.raw, "catalog Alt+X"));
    dialog_close.push_back(MeasureKey(*session, e2e::key::kEsc, options.raw, "catalog dialog No"));
  }
  // The catalog shows a long description whole on two lines, the peers' menus cut it to one: the rows below are
  // the same moves where every description fits one line of both.
  CatalogMoveRows(varied, VariedDescription, directory, options.raw, "", " (they cut the long ones to a line)", rows);
  if (cpu_before >= 0 && cpu_after >= 0 && echo_us > 0) {
    const double ours_us = static_cast<double>(cpu_after - cpu_before) / 1000.0 / kMenuPresses;
    rows.push_back({"CPU/key: Down in the catalog of 50, " + std::to_string(kMenuPresses) + " presses",
                    Fixed(ours_us, 1) + " us", Fixed(echo_us, 1) + " us a pty echo (cat) of the same bytes",
                    Fixed(ours_us / echo_us), "<= 2", ours_us <= 2 * echo_us ? "ok" : "over"});
  }
  {
    TempDir one_line;
    WriteCatalog(one_line, 50, 0, OneLineDescription);
    auto short_session = StartAtTitle(tester, one_line);
    short_session->Send(e2e::key::kEnter);
    Require(short_session->WaitForText("Найдено 50 тестов."), "catalog of one-line descriptions");
    Require(short_session->WaitForQuiet(Duration{150}), "quiet catalog");
    const CatalogMoves one = MeasureCatalogDowns(*short_session, options.raw, nullptr);
    CatalogMoveRows(one, OneLineDescription, one_line, options.raw, ", one line each", " (shown whole by all)", rows);
  }
  rows.push_back(KeyRow("bytes/key: help pop-up opens (catalog)", MedianCost(help_open)));
  rows.push_back(KeyRow("bytes/key: help pop-up closes (catalog)", MedianCost(help_close)));
  rows.push_back(KeyRow("bytes/key: yes/no dialog opens (catalog)", MedianCost(dialog_open)));
  rows.push_back(KeyRow("bytes/key: yes/no dialog closes, No (catalog)", MedianCost(dialog_close)));
}

// Key presses on the question screen of 20 options, and the time from Enter to the next question.
void MeasureLongTest(const std::string& tester, const Options& options, std::vector<Row>& rows) {
  TempDir directory;
  directory.WriteFile("long.tst", ListTest("Двести вопросов", 199, 20));
  auto session = StartAtFirstQuestion(tester, directory);
  std::vector<KeyCost> moves, help_open, help_close, dialog_open, dialog_close, next;
  for (int i = 0; i < 9; ++i) moves.push_back(MeasureKey(*session, e2e::key::kDown, options.raw, "question Down"));
  for (int i = 0; i < 3; ++i) {
    help_open.push_back(MeasureKey(*session, e2e::key::kF1, options.raw, "question F1"));
    help_close.push_back(MeasureKey(*session, "x", options.raw, "question help closed"));
    dialog_open.push_back(MeasureKey(*session, e2e::key::Alt("x"), options.raw, "question Alt+X"));
    dialog_close.push_back(MeasureKey(*session, e2e::key::kEsc, options.raw, "question dialog No"));
  }
  rows.push_back(KeyRow("bytes/key: highlight move, question of 20 options", MedianCost(moves)));
  std::vector<double> move_times;
  for (int i = 0; i < 9; ++i) move_times.push_back(KeyLatency(*session, i % 2 == 0 ? e2e::key::kUp : e2e::key::kDown));
  rows.push_back(
      LatencyRow("latency: highlight move, key to last byte (median of 9)", move_times, EchoLatency(directory, 9)));
  rows.push_back(KeyRow("bytes/key: help pop-up opens (question)", MedianCost(help_open)));
  rows.push_back(KeyRow("bytes/key: help pop-up closes (question)", MedianCost(help_close)));
  rows.push_back(KeyRow("bytes/key: yes/no dialog opens (question)", MedianCost(dialog_open)));
  rows.push_back(KeyRow("bytes/key: yes/no dialog closes, No (question)", MedianCost(dialog_close)));

  std::vector<double> times;
  std::vector<KeyCost> next_costs;
  for (int q = 1; q <= 30; ++q) {
    const std::string header = "Вопрос N" + std::to_string(q + 1) + ".";
    const uint64_t bytes_before = session->BytesReceived();
    const size_t raw_before = session->RawOutput().size();
    const auto start = Clock::now();
    session->Send(e2e::key::kEnter);
    Require(session->WaitForText(header), "next question");
    times.push_back(Milliseconds(Clock::now() - start));
    Require(session->WaitForQuiet(Duration{120}), "quiet question");
    KeyCost cost = Floors(std::string_view(session->RawOutput()).substr(0, raw_before), session->Screen(),
                          CursorOf(*session), "next question");
    cost.bytes = session->BytesReceived() - bytes_before;
    next_costs.push_back(cost);
  }
  rows.push_back(
      {"Enter to next question, 199 x 20 test (median of 30)", Fixed(Median(times)) + " ms", "-", "-", "report", "-"});
  const KeyFigure next_figure = MedianCost(next_costs);
  rows.push_back(KeyRow("bytes/key: Enter to next question (20 options)", next_figure));
}

// A typed character in the answer field, and the CPU spent waiting there (a time limit runs).
void MeasureAnswerField(const std::string& tester, const Options& options, std::vector<Row>& rows) {
  TempDir directory;
  directory.WriteFile("typed.tst", TypedTest());
  auto session = StartAtFirstQuestion(tester, directory);
  std::vector<KeyCost> typed;
  for (const char* letter : {"р", "и", "м", "а", "б", "в", "г", "д", "е"}) {
    typed.push_back(MeasureKey(*session, letter, options.raw, "answer letter"));
  }
  rows.push_back(KeyRow("bytes/key: typed character in the answer field", MedianCost(typed)));
  std::vector<double> letter_times;
  for (int i = 0; i < 9; ++i) {
    letter_times.push_back(KeyLatency(*session, "ж"));
    (void)KeyLatency(*session, e2e::key::kBackspace);
  }
  rows.push_back(
      LatencyRow("latency: typed character, key to last byte (median of 9)", letter_times, EchoLatency(directory, 9)));

  const long before = CpuTicks(session->pid());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long after = CpuTicks(session->pid());
  rows.push_back({"idle CPU, 3 s in the answer field (time limit on)", std::to_string(after - before) + " ticks", "-",
                  "-", "0", after - before == 0 ? "ok" : "over"});
}

// Runs `argv` with standard output to /dev/null and waits; the time it took in milliseconds.
double TimedRun(const std::vector<std::string>& argv, const std::filesystem::path& directory) {
  std::vector<char*> args;
  std::vector<std::string> copy = argv;
  for (std::string& arg : copy) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string old_directory = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  const auto start = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  int status = 0;
  if (failed == 0) waitpid(pid, &status, 0);
  const double took = Milliseconds(Clock::now() - start);
  std::filesystem::current_path(old_directory);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error(std::string("cannot run ") + argv[0] + ": " + std::strerror(failed));
  return took;
}

// Enter on the title screen to the complete catalog of 50 tests, beside the catalog's floor
// (bench/catalog_floor.cpp) in the same harness: the bytes tester wrote for the title and for the catalog, and
// between them the same reads, each file opened once and its sample read. The floor's screen must come out as
// tester's. `cat` of the whole files is shown as well, for the size of the files.
void MeasureCatalogTime(const std::string& tester, const TempDir& directory, std::vector<Row>& rows,
                        const std::string& files = "50 x 1 MiB") {
  std::vector<std::string> cat{"cat"};
  uint64_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    cat.push_back(entry.path().filename().string());
    total += entry.file_size();
  }
  std::sort(cat.begin() + 1, cat.end());
  TimedRun(cat, directory.path());  // the files into the page cache, for all
  const auto complete = [](const ScreenSnapshot& screen) {
    return screen.Contains("Найдено 50 тестов.") && screen.Contains(" 1. ");
  };
  // What tester writes, kept for the floor to write.
  TempDir frames;
  ScreenSnapshot tester_screen;
  {
    auto session = StartAtTitle(tester, directory);
    const std::string title = session->RawOutput();
    session->Send(e2e::key::kEnter);
    Require(session->WaitUntil(complete, "the catalog of 50"), "catalog");
    Require(session->WaitForQuiet(Duration{150}), "quiet catalog");
    frames.WriteFile("title.bin", title);
    frames.WriteFile("catalog.bin", session->RawOutput().substr(title.size()));
    tester_screen = session->Screen();
  }
  const std::vector<std::string> floor_args{directory.path().string(), (frames.path() / "title.bin").string(),
                                            (frames.path() / "catalog.bin").string()};
  // One Enter from the title screen to the complete catalog; the screen it left.
  const auto timed = [&](const std::string& program, const std::vector<std::string>& args, ScreenSnapshot* shown,
                         int64_t* read_bytes) {
    auto session = Start(program, args, directory.path());
    Require(session->WaitUntil(TitleShown, "the title screen"), "title screen");
    Require(session->WaitForQuiet(Duration{150}), "quiet title screen");
    const int64_t read_before = BytesRead(session->pid());
    const auto start = Clock::now();
    session->Send(e2e::key::kEnter);
    Require(session->WaitUntil(complete, "the catalog of 50"), "catalog");
    const double took = Milliseconds(Clock::now() - start);
    Require(session->WaitForQuiet(Duration{100}), "quiet catalog");
    if (read_bytes != nullptr && read_before >= 0) *read_bytes = BytesRead(session->pid()) - read_before;
    if (shown != nullptr) *shown = session->Screen();
    return took;
  };
  ScreenSnapshot floor_screen;
  timed(KIT_CATALOG_FLOOR_PATH, floor_args, &floor_screen, nullptr);
  Require(e2e::SameScreen(tester_screen, floor_screen), "the catalog floor's screen");
  std::vector<double> ours, theirs, cat_times;
  int64_t read_bytes = -1;
  // As many rounds as the scan has: on a shared machine eleven left the median of a catalog that takes a
  // millisecond and a half to the spells of other work.
  constexpr int kRounds = 21;
  for (const std::vector<size_t>& round : ShuffledRounds(kRounds, 3)) {
    for (const size_t contender : round) {
      if (contender == 0) ours.push_back(timed(tester, {}, nullptr, ours.empty() ? &read_bytes : nullptr));
      if (contender == 1) theirs.push_back(timed(KIT_CATALOG_FLOOR_PATH, floor_args, nullptr, nullptr));
      if (contender == 2) cat_times.push_back(TimedRun(cat, directory.path()));
    }
  }
  const double a = Median(ours), b = Median(theirs);
  rows.push_back(
      {"Enter to complete catalog, " + files + " (median of " + std::to_string(kRounds) + ")", Fixed(a) + " ms",
       Fixed(b) + " ms in-pty floor: the same reads and frame (cat of all: " + Fixed(Median(cat_times)) + " ms)",
       Fixed(a / b), "<= 1.3", a <= 1.3 * b ? "ok" : "over"});
  if (read_bytes >= 0 && files == "50 x 1 MiB") {
    rows.push_back({"bytes read for the catalog, " + files, std::to_string(read_bytes) + " B",
                    std::to_string(total) + " B in the files",
                    Fixed(static_cast<double>(read_bytes) / static_cast<double>(total), 4), "report", "-"});
  }
}

// Peak resident memory through a whole test run (catalog, three questions, the score, leaving), beside dialog's
// and whiptail's.
void MeasureMemory(const std::string& tester, const Options& options, std::vector<Row>& rows) {
  TempDir directory;
  directory.WriteFile("mixed.tst", MixedTest());
  auto session = StartAtFirstQuestion(tester, directory);
  session->Send(e2e::key::kDown);
  Require(session->WaitForQuiet(Duration{120}), "quiet");
  session->Send(e2e::key::kEnter);
  Require(session->WaitForText("Вопрос N2."), "question 2");
  Require(session->WaitForQuiet(Duration{120}), "quiet");
  session->Send(e2e::key::kEnter);
  Require(session->WaitForText("Вопрос N3."), "question 3");
  Require(session->WaitForQuiet(Duration{120}), "quiet");
  session->Send("Рим");
  Require(session->WaitForQuiet(Duration{120}), "quiet");
  session->Send(e2e::key::kEnter);
  Require(session->WaitForTextGone("Вопрос N3."), "the results");
  Require(session->WaitForQuiet(Duration{500}), "quiet results");
  session->Send(e2e::key::Alt("x"));
  Require(session->WaitForText(kExitQuestion), "exit question");
  const long ours = PeakResidentKib(session->pid());
  if (options.raw) std::cerr << "resident memory by mapping, KiB:\n" << ResidentByMapping(session->pid());
  session->Send("д");
  Require(session->WaitForExitCode(0), "tester's end");

  // The peers with their message box on screen: as little as they show.
  const auto peak_of = [&](const std::string& peer) -> long {
    if (!HavePeer(peer)) return 0;
    auto box = Start("/usr/bin/" + peer, {"--msgbox", std::string(kDialogText), "7", "40"}, directory.path());
    Require(box->WaitForText(kDialogText), peer);
    Require(box->WaitForQuiet(Duration{100}), "quiet " + peer);
    const long theirs = PeakResidentKib(box->pid());
    box->Send(e2e::key::kEnter);
    Require(box->WaitForExit(), peer + "'s end");
    return std::max(theirs, 0L);
  };
  const long dialog = peak_of("dialog");
  const long whiptail = peak_of("whiptail");
  const long fewer = std::min(dialog > 0 ? dialog : LONG_MAX, whiptail > 0 ? whiptail : LONG_MAX);
  const auto kib = [](long value) { return value > 0 ? std::to_string(value) + " KiB" : std::string("missing"); };
  rows.push_back({"peak resident memory, whole test run", kib(ours),
                  "dialog " + kib(dialog) + ", whiptail " + kib(whiptail),
                  fewer < LONG_MAX ? Fixed(static_cast<double>(ours) / static_cast<double>(fewer)) : "-",
                  "<= 1 x the fewer", fewer < LONG_MAX ? (ours <= fewer ? "ok" : "over") : "-"});
}

// The live view with a full class of `sessions` files: its CPU over 5 s idle, and over 5 s while one session
// publishes every 100 ms (ten times as often as a class answers), against the seconds that passed.
void MeasureLiveView(int sessions, std::vector<Row>& rows) {
  TempDir directory;
  std::filesystem::create_directory(directory.path() / "live");
  const auto record = [](int i, int question) {
    char pupil[32];
    std::snprintf(pupil, sizeof pupil, "Ученик %03d", i);
    return "tester-live 1\nphase=running\npupil=" + std::string(pupil) +
           "\ntest=Т\nquestion=" + std::to_string(question) +
           "\nquestions=30\nseconds_left=900\nscore=0\nhighest=30\nwritten=4102444800" +
           "\nhost=elsewhere\nprocess=1\n";
  };
  char name[40];
  for (int i = 0; i < sessions; ++i) {
    std::snprintf(name, sizeof name, "live/session-%04x.live", i);
    directory.WriteFile(name, record(i, 1));
  }
  auto view = Start(KIT_TSTCLASS_PATH, {(directory.path() / "live").string()}, directory.path());
  Require(view->WaitForText("Ученик 000"), "the live view's rows");
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  const auto cpu_over = [&](const std::function<void()>& meanwhile) {
    const long before = CpuTicks(view->pid());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      meanwhile();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      view->Running();  // the output read, so the view never waits on a full terminal
    }
    return 100.0 * static_cast<double>(CpuTicks(view->pid()) - before) / static_cast<double>(5 * ticks_per_second);
  };
  const double idle = cpu_over([] {});
  int question = 1;
  const double busy = cpu_over([&] { directory.WriteFile("live/session-0000.live", record(0, ++question % 30 + 1)); });
  rows.push_back({"live view, " + std::to_string(sessions) + " sessions, idle CPU over 5 s", Fixed(idle) + " %", "-",
                  "-", "< 1 % of a CPU", idle < 1.0 ? "ok" : "over"});
  rows.push_back({"  the same, one session publishing every 100 ms", Fixed(busy) + " %", Fixed(idle) + " % idle",
                  idle > 0 ? Fixed(busy / idle) : "-", "< 5 % of a CPU", busy < 5.0 ? "ok" : "over"});
  view->Send(e2e::key::Alt("x"));
  Require(view->WaitForExitCode(0), "the live view's end");
}

// Proportional set size of `pid` in KiB (/proc/PID/smaps_rollup); 0 when unreadable.
long ProportionalKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "Pss:" && in >> value) return value;
    in.ignore(1 << 16, '\n');
  }
  return 0;
}

// The processes whose `field` of /proc/PID/status (Uid's real id, or PPid) is `value`.
std::vector<pid_t> ProcessesWith(const std::string& field, long value) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    std::string key;
    long got = -1;
    while (status >> key) {
      if (key == field + ":" && status >> got) break;
      status.ignore(1 << 16, '\n');
    }
    if (got == value) found.push_back(std::stoi(name));
  }
  return found;
}

std::string CommandOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// `sessions` pupils over SSH at once on this machine, each at the title screen: the memory (PSS) of their tester
// sessions and of sshd's processes for them; and, on one of the connections, key-to-screen in the catalog beside a
// bare local echo. Needs root and openssh (a private sshd and class, as the class server's test makes them).
void MeasureClassServer(int sessions, std::vector<Row>& rows) {
  if (const std::optional<std::string> why = e2e::WhyNoClassServer()) {
    rows.push_back(
        {"class server, " + std::to_string(sessions) + " sessions", "-", "-", "-", "report", "skipped: " + *why});
    return;
  }
  e2e::PrivateClassServer server({KIT_TESTER_SERVER_PATH, KIT_TESTER_SESSION_PATH},
                                 {{"a.tst", MixedTest()}, {"b.tst", MixedTest()}});
  std::vector<std::unique_ptr<PtySession>> pupils;
  for (int i = 0; i < sessions; ++i) pupils.push_back(server.Connect());
  for (auto& pupil : pupils) Require(pupil->WaitUntil(TitleShown, "the title screen", Duration{60000}), "title");
  long tester_kib = 0;
  long session_sshd_kib = 0;
  for (const pid_t pid : ProcessesWith("Uid", static_cast<long>(server.Uid()))) {
    (CommandOf(pid) == "tester" ? tester_kib : session_sshd_kib) += ProportionalKib(pid);
  }
  long monitor_kib = 0;  // sshd's privileged half of each connection, a child of the listening sshd
  for (const pid_t pid : ProcessesWith("PPid", server.Sshd())) monitor_kib += ProportionalKib(pid);
  const long sshd_kib = session_sshd_kib + monitor_kib + ProportionalKib(server.Sshd());
  const std::string n = std::to_string(sessions);
  rows.push_back({"class server, " + n + " sessions: PSS of the tester sessions", std::to_string(tester_kib) + " KiB",
                  std::to_string(sshd_kib) + " KiB sshd",
                  Fixed(static_cast<double>(tester_kib) / static_cast<double>(sshd_kib)), "report", "-"});
  rows.push_back({"  per session: tester / sshd", std::to_string(tester_kib / sessions) + " KiB",
                  std::to_string(sshd_kib / sessions) + " KiB", "-", "report", "-"});

  PtySession& first = *pupils.front();
  first.Send(e2e::key::kEnter);
  Require(first.WaitForText("Фамилия и имя"), "the name window");
  first.Send("Иванов");
  Require(first.WaitForText("Иванов"), "the name");
  first.Send(e2e::key::kEnter);
  Require(first.WaitForText(" 1. "), "the catalog");
  Require(first.WaitForQuiet(Duration{200}), "quiet catalog");
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) times.push_back(KeyLatency(first, i % 2 == 0 ? e2e::key::kDown : e2e::key::kUp));
  TempDir directory;
  rows.push_back(LatencyRow("  over SSH: highlight move in the catalog, key to last byte (median of 9)", times,
                            EchoLatency(directory, 9)));
  for (auto& pupil : pupils) pupil.reset();
}

void PrintTable(const std::vector<Row>& rows) {
  std::cout << "| figure | value | reference | ratio | target | |\n|---|---|---|---|---|---|\n";
  for (const Row& row : rows) {
    std::cout << "| " << row.figure << " | " << row.value << " | " << row.reference << " | " << row.ratio << " | "
              << row.target << " | " << row.verdict << " |\n";
  }
}

int Main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--raw") options.raw = true;
    else if (arg == "--runs" && i + 1 < argc) options.startup_runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--only" && i + 1 < argc) options.only = argv[++i];
    else if (arg == "--tester" && i + 1 < argc) options.tester = argv[++i];
    else {
      std::cerr << "usage: kit_bench [--runs N] [--raw] [--only SECTION] [--tester PATH]\n";
      return 2;
    }
  }
  const std::string& tester = options.tester;
  std::vector<Row> rows;
  try {
    std::optional<TempDir> large;
    if (options.Runs("keys") || options.Runs("catalog")) {
      std::cerr << "writing 50 test files of 1 MiB...\n";
      large.emplace();
      WriteLargeCatalog(*large, 50, 1 << 20);
    }
    if (options.Runs("frame")) {
      std::cerr << "first frame...\n";
      MeasureFirstFrame(tester, options, rows);
    }
    if (options.Runs("keys")) {
      std::cerr << "catalog keys...\n";
      MeasureCatalogKeys(tester, *large, options, rows);
    }
    if (options.Runs("keys") || options.only == "paged") {
      std::cerr << "paged options and paged commentary...\n";
      MeasurePagedOptions(tester, options.raw, rows);
      MeasurePagedCommentary(tester, options.raw, rows);
    }
    if (options.Runs("question")) {
      std::cerr << "question keys and the 199 x 20 test...\n";
      MeasureLongTest(tester, options, rows);
    }
    if (options.Runs("answer")) {
      std::cerr << "answer field...\n";
      MeasureAnswerField(tester, options, rows);
    }
    if (options.Runs("startup")) {
      std::cerr << "start-up, " << options.startup_runs << " runs each...\n";
      for (Row& row : MeasureStartup(tester, options.startup_runs)) rows.push_back(std::move(row));
    }
    if (options.Runs("catalog")) {
      std::cerr << "catalog time...\n";
      MeasureCatalogTime(tester, *large, rows);
      TempDir small;
      WriteLargeCatalog(small, 50, 0);
      MeasureCatalogTime(tester, small, rows, "50 small");
    }
    if (options.Runs("scan")) {
      std::cerr << "index scan of large tests...\n";
      for (const ScanFigure& f : MeasureScanSpeed(21)) {
        rows.push_back({f.figure, Fixed(f.ours_ms) + " ms",
                        Fixed(f.memchr_ms) + " ms reading it in 64 KiB blocks, line feeds counted with memchr",
                        Fixed(f.ours_ms / f.memchr_ms), "<= 1.2", f.ours_ms <= 1.2 * f.memchr_ms ? "ok" : "over"});
        rows.push_back({"  the same file beside the process wc -l", Fixed(f.ours_ms) + " ms",
                        Fixed(f.wc_ms) + " ms wc -l", Fixed(f.ours_ms / f.wc_ms), "report", "-"});
      }
    }
    if (options.Runs("memory")) {
      std::cerr << "memory...\n";
      MeasureMemory(tester, options, rows);
    }
    if (options.Runs("class")) {
      std::cerr << "the live view of a class...\n";
      MeasureLiveView(30, rows);
      MeasureLiveView(100, rows);
      std::cerr << "the class server: 30 and 100 sessions over SSH...\n";
      MeasureClassServer(30, rows);
      MeasureClassServer(100, rows);
    }
  } catch (const std::exception& error) {
    PrintTable(rows);
    std::cerr << "kit_bench: " << error.what() << "\n";
    return 1;
  }
  PrintTable(rows);
  return 0;
}

}  // namespace
}  // namespace kit::bench

int main(int argc, char** argv) { return kit::bench::Main(argc, argv); }
