// The command line of a program on a POSIX system, and a refused start. Written straight to the descriptors: a
// full-screen program sets up no C++ stream (and no locale behind it) at start-up for a command line that says
// nothing.

#include <unistd.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "posix/write_all.h"

namespace kit {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return ArgumentsOf(argc, argv); }

CommandLine ReadProgramCommandLine(ProgramSpec (*program)(), int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  if (args.empty()) return {};
  std::string out;
  std::string err;
  CommandLine line = ReadCommandLine(program(), args, UserLanguage(), out, err);
  if (!out.empty()) (void)WriteAll(STDOUT_FILENO, out);
  if (!err.empty()) (void)WriteAll(STDERR_FILENO, err);
  return line;
}

int RefuseProgramStart(std::string_view program, std::string_view message) {
  std::string line;
  line.append(program).append(": ").append(message).append("\n");
  (void)WriteAll(STDERR_FILENO, line);
  return kExitWrongUsage;
}

}  // namespace kit
