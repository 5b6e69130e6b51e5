#include "devices/program_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "support/read_all.h"

namespace kit {
namespace {

int ExitCode(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunProgramTest, WithoutATerminalItSaysSoAndDrawsNothing) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    _exit(RunProgram("probe", [](Devices&) {
      std::fputs("body ran\n", stderr);
      return 0;
    }));
  }
  close(err[1]);
  const std::string message = testing::ReadAll(err[0]);
  close(err[0]);
  EXPECT_EQ(ExitCode(child), kErrorNotATerminal);
  EXPECT_EQ(message.rfind("probe: ошибка 11: ", 0), 0u) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(message.find("body ran"), std::string::npos);
}

// Runs `body` through RunProgram in a child on a fresh pseudo-terminal; returns the exit code and what the
// terminal received, and whether the terminal's settings were as before once the child ended.
// With `controlling_elsewhere`, the child's controlling terminal is another one than its standard input and
// output, and `controlling_output` is what that one received.
struct TerminalRun {
  int code = -1;
  std::string output;
  bool settings_kept = false;
  std::string controlling_output;
};

TerminalRun RunOnTerminal(int (*body)(Devices&), bool controlling_elsewhere = false) {
  TerminalRun run;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1, slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  int other_master = -1, other_slave = -1;
  if (controlling_elsewhere) {
    EXPECT_EQ(openpty(&other_master, &other_slave, nullptr, nullptr, &size), 0);
  }
  termios before{};
  tcgetattr(slave, &before);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(controlling_elsewhere ? other_slave : slave, TIOCSCTTY, 0);
    if (controlling_elsewhere) close(other_slave);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    setenv("TERM", "xterm-256color", 1);
    _exit(RunProgram("probe", body));
  }
  // Read while the child runs so it never blocks on a full terminal; it ends with the child's last write.
  std::string out;
  char buffer[4096];
  for (;;) {
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, 200) <= 0) {
      // Our copy of the slave keeps the terminal open: the child's end shows only through waitid.
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) {
        break;
      }
      continue;
    }
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<size_t>(count));
  }
  // What the child wrote just before it ended.
  for (pollfd in{master, POLLIN, 0}; poll(&in, 1, 0) > 0;) {
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<size_t>(count));
  }
  run.code = ExitCode(child);
  termios after{};
  tcgetattr(slave, &after);
  run.settings_kept = before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag &&
                      before.c_cflag == after.c_cflag && before.c_lflag == after.c_lflag &&
                      std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) == 0;
  run.output = out;
  if (controlling_elsewhere) {
    for (pollfd in{other_master, POLLIN, 0}; poll(&in, 1, 0) > 0;) {
      const ssize_t count = read(other_master, buffer, sizeof buffer);
      if (count <= 0) break;
      run.controlling_output.append(buffer, static_cast<size_t>(count));
    }
    close(other_master);
    close(other_slave);
  }
  close(master);
  close(slave);
  return run;
}

TEST(RunProgramTest, ErrorMessageComesAfterTheTerminalIsGivenBack) {
  const TerminalRun run = RunOnTerminal([](Devices& devices) -> int {
    devices.display.Enter();
    std::vector<uint8_t> page(kScreenBytes, 0x17);
    devices.display.Present(page.data(), {1, 1, true});
    RaiseRuntimeError(kErrorCannotRead, "не читается файл");
  });
  EXPECT_EQ(run.code, kErrorCannotRead);
  EXPECT_TRUE(run.settings_kept);
  const size_t normal_screen = run.output.rfind("\x1b[?1049l");
  const size_t message = run.output.find("probe: ошибка 3: не читается файл");
  ASSERT_NE(normal_screen, std::string::npos);
  ASSERT_NE(message, std::string::npos) << run.output;
  EXPECT_LT(normal_screen, message);
}

TEST(RunProgramTest, NormalEndGivesTheTerminalBackAndTheBodysCode) {
  const TerminalRun run = RunOnTerminal([](Devices& devices) {
    devices.display.Enter();
    std::vector<uint8_t> page(kScreenBytes, 0x1F);
    devices.display.Present(page.data(), {1, 1, false});
    return 0;
  });
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.settings_kept);
  EXPECT_NE(run.output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(run.output.find("probe:"), std::string::npos) << "no message on a normal end";
}

TEST(RunProgramTest, TheFramesGoToStandardOutputsTerminalWhateverTheControllingOne) {
  for (const bool controlling_elsewhere : {false, true}) {
    const TerminalRun run = RunOnTerminal(
        [](Devices& devices) {
          devices.display.Enter();
          std::vector<uint8_t> page(kScreenBytes, 0x1F);
          page[0] = 'Q';
          devices.display.Present(page.data(), {1, 1, false});
          return 0;
        },
        controlling_elsewhere);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("\x1b[?1049h"), std::string::npos) << controlling_elsewhere;
    EXPECT_NE(run.output.find('Q'), std::string::npos) << controlling_elsewhere;
    EXPECT_EQ(run.controlling_output, "") << "nothing on the controlling terminal";
  }
}

}  // namespace
}  // namespace kit
