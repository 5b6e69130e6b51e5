#include "scan_speed.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "base/cp866.h"
#include "bench_common.h"
#include "harness/temp_dir.h"
#include "posix/posix_file_system.h"
#include "testfile/index_scan.h"
#include "testfile/test_file_reader.h"

extern char** environ;

namespace kit::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return Milliseconds(Clock::now() - start); }

// A test of about `bytes` bytes: questions of four options, line ends CR LF, in the encoding of `utf8`. Its
// text lines are long (about 800 bytes, cut to 255 characters by the reader), so that the file's 10 MiB stay
// within the 32767 lines that tester reads.
std::string LargeTest(size_t bytes, bool utf8) {
  const std::string question = utf8 ? "#Какой город является столицей Франции? Вопрос номер "
                                    : "#\x8A\xA0\xAA\xAE\xA9 \xA3\xAE\xE0\xAE\xA4 \xEF\xA2\xAB\xEF\xA5\xE2\xE1\xEF "
                                      "\xE1\xE2\xAE\xAB\xA8\xE6\xA5\xA9 \x94\xE0\xA0\xAD\xE6\xA8\xA8? N";
  const std::string option =
      utf8 ? "!Париж, а может быть и Лион или Марсель\r\n@1\r\n" : "!\x8F\xA0\xE0\xA8\xA6\r\n@1\r\n";
  std::string text = utf8 ? "~Большой тест\r\n" : "~\x81\xAE\xAB\xEC\xE8\xAE\xA9 \xE2\xA5\xE1\xE2\r\n";
  std::string long_question;
  while (long_question.size() < 800) long_question += question;
  std::string long_option = option.substr(0, option.find('\r'));
  while (long_option.size() < 800) long_option += option.substr(1, option.find('\r') - 1);
  long_option += "\r\n@1\r\n";
  for (int q = 1; text.size() < bytes; ++q) {
    text += long_question + std::to_string(q) + "\r\n";
    for (int k = 0; k < 4; ++k) text += long_option;
    text += "-\r\n";
  }
  return text;
}

// `utf8` (ASCII and Russian letters) in Windows-1251.
std::string InWindows1251(const std::string& utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const int32_t ch = DecodeUtf8(utf8, pos);
    if (ch >= 0x0410 && ch <= 0x044F) out += static_cast<char>(0xC0 + (ch - 0x0410));
    else if (ch == 0x0401) out += '\xA8';
    else if (ch == 0x0451) out += '\xB8';
    else out += static_cast<char>(ch < 0x80 ? ch : '?');
  }
  return out;
}

// `utf8` in UTF-16, little-endian, with its byte order mark (the form Notepad writes).
std::string InUtf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (size_t pos = 0; pos < utf8.size();) {
    const int32_t ch = DecodeUtf8(utf8, pos);
    out += static_cast<char>(ch & 0xFF);
    out += static_cast<char>((ch >> 8) & 0xFF);
  }
  return out;
}

double TimeScan(FileSystem& files, const std::string& path) {
  const auto start = Clock::now();
  TestFileReader reader;
  if (!reader.Open(files, path)) throw std::runtime_error("cannot open " + path);
  TestIndex index;
  ScanIndex(reader, index);
  return Since(start);
}

double TimeMemchrCount(const std::string& path) {
  const auto start = Clock::now();
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> block(64 * 1024);
  size_t lines = 0;
  for (;;) {
    const ssize_t got = read(fd, block.data(), block.size());
    if (got <= 0) break;
    const char* at = block.data();
    const char* end = at + got;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr) {
      ++lines;
      ++at;
    }
  }
  close(fd);
  volatile size_t keep = lines;
  (void)keep;
  return Since(start);
}

double TimeWc(const std::string& path) {
  std::string program = "wc";
  std::string flag = "-l";
  std::string file = path;
  char* args[] = {program.data(), flag.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args, environ);
  int status = 0;
  if (failed == 0) waitpid(pid, &status, 0);
  const double took = Since(start);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot run wc");
  return took;
}

}  // namespace

std::vector<ScanFigure> MeasureScanSpeed(int runs) {
  e2e::TempDir directory;
  PosixFileSystem files;
  std::vector<ScanFigure> figures;
  struct Fixture {
    const char* name;
    std::string bytes;
  };
  const std::string utf8 = LargeTest(10 << 20, true);
  // The UTF-16 file holds the same text as the others, so it is about twice their size.
  const Fixture fixtures[] = {{"code page 866", LargeTest(10 << 20, false)},
                              {"UTF-8", utf8},
                              {"Windows-1251", InWindows1251(utf8)},
                              {"UTF-16", InUtf16(utf8)}};
  for (const Fixture& fixture : fixtures) {
    const std::string path = (directory.path() / "scan.tst").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << fixture.bytes;
    TimeWc(path);  // into the page cache for all three
    std::vector<double> ours, wc, count;
    for (const std::vector<size_t>& round : ShuffledRounds(runs, 3)) {
      for (const size_t contender : round) {
        if (contender == 0) ours.push_back(TimeScan(files, path));
        if (contender == 1) wc.push_back(TimeWc(path));
        if (contender == 2) count.push_back(TimeMemchrCount(path));
      }
    }
    figures.push_back({std::string("scan of a ") + std::to_string(fixture.bytes.size() >> 20) + " MiB test, " +
                           fixture.name + " (median of " + std::to_string(runs) + ")",
                       Median(ours), Median(wc), Median(count)});
  }
  return figures;
}

}  // namespace kit::bench
