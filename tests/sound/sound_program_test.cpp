// The built tester-sound, as a person who runs it by hand and as tester meet it.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "harness/temp_dir.h"
#include "posix/sound_protocol.h"
#include "support/read_all.h"

namespace kit {
namespace {

// Starts the sound program with `args`, the environment `environment` alone, `input` as its standard input and
// `output` as its standard output and error.
pid_t Start(const std::vector<std::string>& args, std::vector<std::string> environment, int input, int output) {
  std::vector<std::string> words = {KIT_SOUND_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit code of `pid`, or -1 when it did not exit by itself.
int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

using testing::ReadAll;

TEST(TesterSoundTest, RunByHandOnATerminalItSaysWhoStartsItInOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string locale;
    int exit_code;
    std::string output;  // as the terminal shows it
  };
  const std::vector<Case> cases = {
      {"in English", {}, "LC_ALL=C", 2, "tester-sound: tester starts this program; it is not run by hand\r\n"},
      {"in Russian",
       {},
       "LC_ALL=ru_RU.UTF-8",
       2,
       "tester-sound: эту программу запускает tester, вручную она не нужна\r\n"},
      {"its version",
       {"--version"},
       "LC_ALL=C",
       0,
       "tester-sound " + std::string(KitVersion()) + "\r\nClassroom testing kit\r\n"},
      {"an unknown option",
       {"--play"},
       "LC_ALL=C",
       2,
       "tester-sound: unknown option '--play'; see 'tester-sound --help'\r\n"},
  };
  for (const Case& c : cases) {
    int terminal = -1;
    int program_side = -1;
    ASSERT_EQ(openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
    const pid_t pid = Start(c.args, {c.locale}, program_side, program_side);
    close(program_side);
    const std::string output = ReadAll(terminal);
    close(terminal);
    EXPECT_EQ(ExitCode(pid), c.exit_code) << c.name;
    EXPECT_EQ(output, c.output) << c.name;
  }
}

TEST(TesterSoundTest, WhereALSAHasNoDeviceItAnswersNoSoundAndEnds) {
  // An empty configuration names no "default" device: the program finds no sound whatever the machine has.
  e2e::TempDir dir;
  const std::string configuration = dir.WriteFile("asound.conf", "").string();
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  const pid_t pid = Start({}, {"ALSA_CONFIG_PATH=" + configuration}, ends[1], ends[1]);
  close(ends[1]);
  const std::string answers = ReadAll(ends[0]);
  close(ends[0]);
  EXPECT_EQ(answers, std::string(1, static_cast<char>(SoundAnswer::kNoSound)));
  EXPECT_EQ(ExitCode(pid), 1);
}

}  // namespace
}  // namespace kit
