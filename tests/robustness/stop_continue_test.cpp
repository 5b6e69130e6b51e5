// SIGTSTP from outside, under an interactive shell with job control: the terminal is given back while the program
// is stopped, and after `fg` it is taken again (raw keys) and the whole page drawn afresh.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness/keys.h"
#include "robust_support.h"

namespace kit::robust {
namespace {

using namespace e2e;

// The process id of a child of `parent` named `name`, or -1.
pid_t ChildNamed(pid_t parent, const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && line.substr(open + 1, close - open - 1) == name) return std::stoi(line);
  }
  return -1;
}

// An interactive bash with job control in `dir`, at its prompt.
std::unique_ptr<PtySession> StartShell(const TempDir& dir, const SanitizerLog& log) {
  LaunchOptions options = OptionsFor("/bin/bash", dir.path(), log);
  options.args = {"--norc", "--noprofile", "-i"};
  options.env.emplace_back("PS1", "shell> ");
  auto shell = std::make_unique<PtySession>(options);
  EXPECT_TRUE(shell->WaitForText("shell>"));
  return shell;
}

// Stops `program` (a job of `shell`) twice from outside; each time the shell has the normal screen back, and
// after `fg` the program's whole page, `page_text` in it, stands again on the alternate screen.
void StopTwiceAndBringBack(PtySession& shell, const std::string& program, const std::string& page_text) {
  const pid_t pid = ChildNamed(shell.pid(), program);
  ASSERT_GT(pid, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("stop " + std::to_string(round + 1));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(shell.WaitForText("Stopped"));
    EXPECT_FALSE(shell.AltScreen()) << shell.Dump();
    EXPECT_TRUE(shell.CursorVisible());
    shell.Send("clear; fg\r");
    // The whole page again, on the alternate screen, though the shell cleared the screen meanwhile.
    ASSERT_TRUE(shell.WaitForText(page_text));
    ASSERT_TRUE(shell.WaitUntil([&](const ScreenSnapshot&) { return shell.AltScreen(); }, "the alternate screen"));
  }
}

TEST(StopAndContinue, TesterGivesTheTerminalBackWhileStoppedAndRedrawsAfterFg) {
  TempDir dir;
  dir.WriteFile("capitals.tst", CapitalsTest());
  SanitizerLog log;
  auto shell = StartShell(dir, log);
  shell->Send("'" + TesterPath() + "'\r");
  ASSERT_TRUE(shell->WaitForText("Программа тестирования"));
  shell->Send(key::kEnter);
  ASSERT_TRUE(shell->WaitForText("Столицы Европы"));
  shell->Send(key::kEnter);
  ASSERT_TRUE(shell->WaitForText("Марсель"));
  StopTwiceAndBringBack(*shell, "tester", "Марсель");
  // Keys come raw again: Alt+X is read at once (in line mode it would wait for Enter and echo as "^[x").
  shell->Send(key::Alt("x"));
  ASSERT_TRUE(shell->WaitForText(kExitQuestion));
  EXPECT_FALSE(shell->Screen().Contains("^["));
  shell->Send("l");
  ASSERT_TRUE(shell->WaitForText("shell>"));
  shell->Send("echo \"code $?\"; exit\r");
  ASSERT_TRUE(shell->WaitForText("code 0"));
  ASSERT_TRUE(shell->WaitForExit());
  EXPECT_EQ(log.Reports(), "");
}

TEST(StopAndContinue, GraderKeepsAHalfTypedLineAcrossTheStop) {
  TempDir dir;
  SanitizerLog log;
  auto shell = StartShell(dir, log);
  shell->Send("'" + GraderPath() + "'\r");
  ASSERT_TRUE(shell->WaitForText("T="));
  shell->Send("12");
  ASSERT_TRUE(shell->WaitForText("T=12"));
  StopTwiceAndBringBack(*shell, "grader", "T=12");
  // Keys come raw again: an arrow is no echo of "^[[B" (the terminal's line mode), and Backspace reaches grader.
  shell->Send(std::string(key::kDown) + "\x7f");
  ASSERT_TRUE(
      shell->WaitUntil([](const ScreenSnapshot& screen) { return screen.Contains("T=1") && !screen.Contains("T=12"); },
                       "the last digit rubbed out"));
  ASSERT_TRUE(shell->WaitForQuiet());
  EXPECT_FALSE(shell->Screen().Contains("^[")) << shell->Dump();
  shell->Send("\x03");
  ASSERT_TRUE(shell->WaitForText("shell>"));
  shell->Send("echo \"code $?\"; exit\r");
  ASSERT_TRUE(shell->WaitForText("code 130"));
  ASSERT_TRUE(shell->WaitForExit());
  EXPECT_EQ(log.Reports(), "");
}

}  // namespace
}  // namespace kit::robust
