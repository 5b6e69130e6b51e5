// A direct-colour terminal (TERM=xterm-direct and the like) takes colours as RGB values: every colour tester sends
// there is one of the PC palette's, so bright white is white, not the RGB value 15.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "harness/keys.h"
#include "robust_support.h"

namespace kit::robust {
namespace {

using namespace e2e;

TEST(DirectColour, EveryColourSentIsOneOfThePcPalette) {
  // The PC's sixteen colours; black and blue carry a green of 1, which keeps them out of the palette numbers.
  const std::set<std::string> palette = {
      "0:1:0",    "0:1:170",   "0:170:0",   "0:170:170",  "170:0:0",   "170:0:170",  "170:85:0",   "170:170:170",
      "85:85:85", "85:85:255", "85:255:85", "85:255:255", "255:85:85", "255:85:255", "255:255:85", "255:255:255"};
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest());
  SanitizerLog log;
  LaunchOptions options = OptionsFor(TesterPath(), dir.path(), log);
  options.env.emplace_back("TERM", "xterm-direct");
  options.keep_raw_output = true;
  PtySession tester(options);
  ASSERT_TRUE(tester.WaitForText("Программа тестирования"));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Столицы Европы"));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Марсель"));
  ASSERT_TRUE(LeaveTester(tester));

  const std::string& raw = tester.RawOutput();
  const std::regex colour("\x1b\\[[34]8:2::(\\d+:\\d+:\\d+)m");
  std::set<std::string> seen;
  for (std::sregex_iterator it(raw.begin(), raw.end(), colour), end; it != end; ++it) seen.insert((*it)[1]);
  EXPECT_GE(seen.size(), 4u) << "the screens use several colours";
  for (const std::string& rgb : seen) EXPECT_TRUE(palette.count(rgb) == 1) << rgb;
  EXPECT_TRUE(seen.count("255:255:255") == 1 || seen.count("255:255:85") == 1) << "a bright colour is bright";
  EXPECT_EQ(raw.find("\x1b[38:2::0:0:15m"), std::string::npos);
  EXPECT_EQ(log.Reports(), "");
}

}  // namespace
}  // namespace kit::robust
