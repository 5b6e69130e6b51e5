/*
 * Helpers the benchmark's sections build on: formatting and statistics for the table, and sessions
 * brought step by step to a known screen. Each start-up helper extends the one before it, from a
 * launched program to the title screen to the first question. A wait that fails becomes an
 * exception through Require, so a section never measures from a screen that was not reached.
 */
#include "bench_common.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <stdexcept>

#include "harness/keys.h"

namespace kit::bench {

using e2e::Duration;

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::vector<std::vector<size_t>> ShuffledRounds(int runs, size_t count) {
  std::mt19937 shuffle(20261225);  // a fixed seed: the same orders in every run of the benchmark
  std::vector<std::vector<size_t>> rounds;
  for (int run = 0; run < runs; ++run) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // One generator serves all rounds, so each continues its sequence and the orders differ
    // between rounds.
    std::shuffle(order.begin(), order.end(), shuffle);
    rounds.push_back(std::move(order));
  }
  return rounds;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 1, 2, 3, 10 the middle is 2, and the result is (2 + 3) / 2 = 2.5.
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and pass through
  // unchanged.
  for (unsigned char c : bytes) {
    if (c == 0x1b) out += "\\e";
    else if (c < 0x20 || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else out += static_cast<char>(c);
  }
  return out;
}

std::string Utf8Prefix(const std::string& text, size_t bytes) {
  // This also keeps text[bytes] below in range. With two-byte letters and a limit of 3, text[3] is
  // a continuation byte, so the cut moves back to 2.
  if (bytes >= text.size()) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

void Require(const testing::AssertionResult& result, std::string_view what) {
  if (!result) throw std::runtime_error(std::string(what) + ": " + result.message());
}

std::unique_ptr<e2e::PtySession> Start(const std::string& program, const std::vector<std::string>& args,
                                       const std::filesystem::path& directory) {
  e2e::LaunchOptions options;
  options.program = program;
  options.args = args;
  options.working_directory = directory;
  options.keep_raw_output = true;
  return std::make_unique<e2e::PtySession>(options);
}

bool TitleShown(const e2e::ScreenSnapshot& screen) {
  return screen.Contains("Программа тестирования") && screen.Contains("Продолжение");
}

std::unique_ptr<e2e::PtySession> StartAtTitle(const std::string& tester, const e2e::TempDir& directory) {
  auto session = Start(tester, {}, directory.path());
  Require(session->WaitUntil(TitleShown, "the title screen"), "title screen");
  // The texts can match before the frame's last bytes arrive; without this wait they would count
  // towards the next key.
  Require(session->WaitForQuiet(Duration{150}), "quiet title screen");
  return session;
}

std::unique_ptr<e2e::PtySession> StartAtFirstQuestion(const std::string& tester, const e2e::TempDir& directory) {
  auto session = StartAtTitle(tester, directory);
  session->Send(e2e::key::kEnter);
  Require(session->WaitForText(" 1. "), "catalog");
  Require(session->WaitForQuiet(Duration{150}), "quiet catalog");
  session->Send(e2e::key::kEnter);
  Require(session->WaitForText("Вопрос N1."), "first question");
  Require(session->WaitForQuiet(Duration{150}), "quiet question");
  return session;
}

}  // namespace kit::bench
