// The harness against a small stand-in program whose behaviour each test chooses.

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/captured_run.h"
#include "harness/keys.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace kit::e2e {
namespace {

LaunchOptions Probe(std::vector<std::string> steps) {
  LaunchOptions options;
  options.program = KIT_PTY_PROBE_PATH;
  options.args = std::move(steps);
  return options;
}

TEST(PcColorFromAnsi, SwapsRedAndBlueKeepsGreenAndBrightness) {
  const int pc_of_ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int ansi = 0; ansi < 16; ++ansi) EXPECT_EQ(PcColorFromAnsi(ansi), pc_of_ansi[ansi]) << "ANSI " << ansi;
  EXPECT_EQ(PcColorFromAnsi(16), kOtherColor);
  EXPECT_EQ(PcColorFromAnsi(-1), kOtherColor);
}

TEST(ScreenSnapshot, ComparesStrictlyAsSeenOrAgainstAPattern) {
  ScreenSnapshot base(4, 2);
  PutText(base, 1, 1, "Да ", 15, 2);
  ScreenSnapshot blank_fore = base;
  blank_fore.At(3, 1).fore = 7;  // a blank in another (invisible) foreground
  ScreenSnapshot glyph_fore = base;
  glyph_fore.At(1, 1).fore = 14;
  ScreenSnapshot background = base;
  background.At(3, 1).back = 4;

  EXPECT_TRUE(SameScreen(base, base));
  EXPECT_FALSE(SameScreen(base, blank_fore));
  EXPECT_TRUE(SameLook(base, blank_fore));
  EXPECT_FALSE(SameLook(base, glyph_fore));
  EXPECT_FALSE(SameLook(base, background));
  EXPECT_FALSE(SameLook(base, ScreenSnapshot(4, 3)));

  ScreenSnapshot pattern = base;
  PutText(pattern, 1, 1, "Д", 15, kAnyColor);
  PutText(pattern, 3, 1, " ", kAnyColor, 2);
  EXPECT_TRUE(MatchesPattern(pattern, base));
  EXPECT_TRUE(MatchesPattern(pattern, blank_fore));
  EXPECT_FALSE(MatchesPattern(pattern, glyph_fore));
  EXPECT_FALSE(MatchesPattern(pattern, background));
  const testing::AssertionResult mismatch = MatchesPattern(pattern, glyph_fore);
  EXPECT_NE(std::string(mismatch.message()).find("(1,1): 'Д' 14/2"), std::string::npos) << mismatch.message();

  EXPECT_EQ(base.Crop(2, 1, 2, 1).RowText(1), "а ");
  EXPECT_EQ(base.Find("а"), (std::pair<int, int>{2, 1}));
  EXPECT_THROW(base.At(5, 1), std::out_of_range);
}

TEST(PtySession, StartsInATerminalOfItsOwnWithACleanUtf8Environment) {
  TempDir dir;
  LaunchOptions options =
      Probe({"tty", "env:TERM", "env:LANG", "env:LC_ALL", "env:KIT_EXTRA", "cwd", "size", "exit:3"});
  options.working_directory = dir.path();
  options.env = {{"KIT_EXTRA", "да"}};
  options.columns = 90;
  options.rows = 30;
  PtySession probe(options);
  ASSERT_TRUE(probe.WaitForExitCode(3));
  const ScreenSnapshot screen = probe.Screen();
  EXPECT_EQ(screen.columns(), 90);
  EXPECT_EQ(screen.rows(), 30);
  for (const std::string line :
       {"TTY:yes CTTY:yes", "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=<unset>", "KIT_EXTRA=да", "SIZE:90x30"}) {
    EXPECT_TRUE(screen.Contains(line)) << line << "\n" << screen.Dump();
  }
  EXPECT_TRUE(screen.Contains("CWD:" + std::filesystem::canonical(dir.path()).string())) << screen.Dump();
}

TEST(PtySession, ReadsColoursAsPcColourNumbers) {
  struct Case {
    const char* sgr;
    int fore, back;
  };
  const Case cases[] = {
      {"0", kDefaultColor, kDefaultColor},  // the terminal's own colours
      {"34;41", 1, 4},                      // ANSI blue on red: PC blue 1 on red 4
      {"33;46", 6, 3},                      // brown on cyan
      {"97;45", 15, 5},                     // white on magenta
      {"93;104", 14, 9},                    // yellow on light blue (bright backgrounds, aixterm style)
      {"38;5;12;48;5;7", 9, 7},             // 256-colour form of the first 16
      {"38;5;196;48;2;1;2;3", kOtherColor, kOtherColor},
      {"30;47;7", 7, 0},  // reverse video: shown as light grey on black
  };
  std::string text;
  for (const Case& c : cases) text += std::string("\x1b[") + c.sgr + "mX\x1b[0m";
  PtySession probe(Probe({"print:" + text, "line:", "line:END"}));
  ASSERT_TRUE(probe.WaitForText("END"));
  const ScreenSnapshot screen = probe.Screen();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Cell& cell = screen.At(static_cast<int>(i) + 1, 1);
    EXPECT_EQ(cell.glyph, "X");
    EXPECT_EQ(cell.fore, cases[i].fore) << cases[i].sgr;
    EXPECT_EQ(cell.back, cases[i].back) << cases[i].sgr;
  }
  EXPECT_TRUE(SpanIs(screen, 2, 1, "X", 1, 4));
  EXPECT_FALSE(SpanIs(screen, 2, 1, "X", 4, 1));
  EXPECT_TRUE(SpanIs(screen, 2, 1, "X", kAnyColor, 4));
  EXPECT_TRUE(AreaColorsAre(screen, 1, 3, 80, 25, kDefaultColor, kDefaultColor));
}

TEST(PtySession, FollowsTheAlternateScreenTheCursorAndWideText) {
  PtySession probe(Probe({"line:normal text", "print:\x1b[?1049h\x1b[?25l\x1b[3;5HПривет ◄─┘", "readkey",
                          "print:\x1b[?25h\x1b[?1049l", "line:back", "readkey"}));
  ASSERT_TRUE(probe.WaitForText("Привет ◄─┘"));
  EXPECT_TRUE(probe.AltScreen());
  EXPECT_FALSE(probe.CursorVisible());
  EXPECT_EQ(probe.CursorPosition(), (std::pair<int, int>{15, 3}));
  EXPECT_EQ(probe.Screen().Find("◄─┘"), (std::pair<int, int>{12, 3}));
  EXPECT_FALSE(probe.Screen().Contains("normal text"));
  probe.Send(key::kEnter);
  ASSERT_TRUE(probe.WaitForText("back"));
  EXPECT_FALSE(probe.AltScreen());
  EXPECT_TRUE(probe.CursorVisible());
  EXPECT_EQ(probe.RowText(1).substr(0, 11), "normal text");
  EXPECT_FALSE(probe.Screen().Contains("Привет"));
}

TEST(PtySession, SendsKeysAsTheTerminalWould) {
  struct Case {
    std::string keys;
    const char* bytes;
  };
  const Case cases[] = {
      {key::Alt("x"), "GOT:1b78"},
      {"н", "GOT:d0bd"},
      {std::string(key::kF1), "GOT:1b4f50"},
      {std::string(key::kPgDn), "GOT:1b5b367e"},
      {key::Ctrl('c'), "GOT:03"},
      {std::string(key::kEnter), "GOT:0d"},
  };
  for (const Case& c : cases) {
    PtySession probe(Probe({"raw", "line:READY", "readkey", "restore"}));
    ASSERT_TRUE(probe.WaitForText("READY"));
    probe.Send(c.keys);
    EXPECT_TRUE(probe.WaitForText(c.bytes)) << c.bytes;
    EXPECT_TRUE(probe.WaitForExitCode(0));
  }
}

TEST(PtySession, TellsWhetherTheTerminalSettingsCameBack) {
  PtySession tidy(Probe({"raw", "line:in raw mode", "restore"}));
  ASSERT_TRUE(tidy.WaitForExitCode(0));
  EXPECT_TRUE(tidy.SettingsRestored());

  PtySession careless(Probe({"raw", "line:in raw mode"}));
  ASSERT_TRUE(careless.WaitForExitCode(0));
  const testing::AssertionResult restored = careless.SettingsRestored();
  EXPECT_FALSE(restored);
  EXPECT_NE(std::string(restored.message()).find("c_lflag"), std::string::npos) << restored.message();
}

TEST(PtySession, ResizingTellsTheProgram) {
  PtySession probe(Probe({"line:WAITING", "waitwinch"}));
  ASSERT_TRUE(probe.WaitForText("WAITING"));
  probe.Resize(100, 30);
  ASSERT_TRUE(probe.WaitForText("SIZE:100x30"));
  EXPECT_EQ(probe.Screen().columns(), 100);
  EXPECT_EQ(probe.Screen().rows(), 30);
  EXPECT_TRUE(probe.WaitForExitCode(0));
}

TEST(PtySession, ReportsSignalsAndKeepsOutputWrittenJustBeforeTheEnd) {
  PtySession probe(Probe({"line:last words", "signal:15"}));
  ASSERT_TRUE(probe.WaitForExit());
  EXPECT_EQ(*probe.exit_status(), (ExitStatus{true, 0, SIGTERM}));
  EXPECT_TRUE(probe.Screen().Contains("last words"));
  EXPECT_FALSE(probe.WaitForExitCode(0, Duration{100}));
}

TEST(PtySession, AFailedWaitCarriesTheScreen) {
  PtySession probe(Probe({"line:something else", "readkey"}));
  const testing::AssertionResult waited = probe.WaitForText("never there", Duration{200});
  EXPECT_FALSE(waited);
  EXPECT_NE(std::string(waited.message()).find("something else"), std::string::npos) << waited.message();
  EXPECT_TRUE(probe.Running());
  EXPECT_FALSE(probe.WaitForExit(Duration{100}));
  // The destructor ends a program still waiting for a key.
}

TEST(PtySession, AWaitForTextStopsWhenTheProgramEnds) {
  PtySession probe(Probe({"line:bye"}));
  const testing::AssertionResult waited = probe.WaitForText("never there");
  EXPECT_FALSE(waited);
  EXPECT_NE(std::string(waited.message()).find("ended"), std::string::npos) << waited.message();
}

TEST(PtySession, CountsAndKeepsTheBytesWritten) {
  LaunchOptions options = Probe({"print:abc\x1b[31mdef", "readkey"});
  options.keep_raw_output = true;
  PtySession probe(options);
  ASSERT_TRUE(probe.WaitForText("abcdef"));
  ASSERT_TRUE(probe.WaitForQuiet(Duration{100}));
  EXPECT_EQ(probe.RawOutput(), "abc\x1b[31mdef");
  EXPECT_EQ(probe.BytesReceived(), 11u);
}

TEST(PtySession, StartFailuresAreExceptions) {
  LaunchOptions missing;
  missing.program = "/nonexistent/program";
  EXPECT_THROW(PtySession{missing}, std::runtime_error);
  EXPECT_THROW(RunWithoutTerminal(missing), std::runtime_error);
  LaunchOptions options = Probe({});
  options.working_directory = "/nonexistent/directory";
  EXPECT_THROW(PtySession{options}, std::runtime_error);
}

TEST(RunWithoutTerminal, NoTerminalAndBothStreamsCollected) {
  const CapturedRun run = RunWithoutTerminal(Probe({"tty", "err:to stderr", "exit:11"}));
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(*run.exit, (ExitStatus{false, 11, 0}));
  EXPECT_EQ(run.out, "TTY:no CTTY:no\r\n");
  EXPECT_EQ(run.err, "to stderr\n");
}

TEST(RunWithoutTerminal, AProgramThatHangsIsKilledAtTheLimit) {
  const CapturedRun run = RunWithoutTerminal(Probe({"line:started", "sleep:20000"}), "/dev/null", Duration{200});
  EXPECT_FALSE(run.exit.has_value());
  EXPECT_EQ(run.out, "started\r\n");
}

TEST(TempDir, HoldsFixturesAndIsRemovedAfterwards) {
  std::filesystem::path kept;
  {
    TempDir dir;
    kept = dir.path();
    dir.WriteFile("a.tst", std::string("\x8f\xe0\xa8\r\n\x1a", 6));
    EXPECT_EQ(dir.ReadFile("a.tst"), std::string("\x8f\xe0\xa8\r\n\x1a", 6));
    EXPECT_TRUE(std::filesystem::is_directory(kept));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace kit::e2e
