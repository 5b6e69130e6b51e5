#pragma once
// The common entry point of the programs: the real devices of the platform built for (the Linux terminal, or the
// Windows console), and a clean end whatever happens.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "devices/devices.h"

namespace kit {

/// The key that leaves the program while the terminal is too small for the page, and the notice's line naming it.
struct SizeNoticeExit {
  std::string key;    ///< the key's bytes as the keyboard gives them: "\x03" for Ctrl+C, {0, 45} for Alt+X
  int exit_code = 0;  ///< the program's exit code when it is pressed
  std::string hint;   ///< the notice's second line, UTF-8
};

/// Runs `body` on the real devices of the terminal (or console) on standard input and output. Whatever way it ends
/// (a return, ProgramExit, a signal or Ctrl+Break, a failed write), the terminal is given back as found, then
/// ProgramExit's message goes to standard error as "<program>: <message>"; the result is the exit code. While the
/// window is too small, `notice_exit` says which key still ends the program.
int RunProgram(const char* program, const std::function<int(Devices&)>& body, const SizeNoticeExit& notice_exit = {});

/// The arguments of main() after the program's name, in UTF-8 (on Windows read from the wide-character command
/// line: main's own are in the ANSI code page, which may lack the characters typed).
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// Reads the command line of `program` (ReadCommandLine) from main's `argc` and `argv`: the arguments in UTF-8,
/// the texts in the user's language (UserLanguage), --help and a refusal on standard output and error as the
/// platform's console shows UTF-8. When it ends the program on a console window made for it alone (a shortcut on
/// Windows), the window waits for a key, so that the text can be read. `program` makes the program's options and
/// help texts (its ProgramSpec) only when there are arguments to read: a start without any needs none of them.
CommandLine ReadProgramCommandLine(ProgramSpec (*program)(), int argc, char** argv);

/// Refuses to start `program`: "<program>: <message>" (UTF-8) on standard error as the platform's console shows
/// it, a window made for the program alone held for a key as ReadProgramCommandLine holds it; returns the exit
/// code of a refused command line.
int RefuseProgramStart(std::string_view program, std::string_view message);

/// What a program that only writes lines of text is given to work with.
struct TextProgram {
  std::vector<std::string> args;  ///< the arguments after the program's name, in UTF-8
  FileSystem& files;              ///< the real files
  std::ostream& out;              ///< standard output for UTF-8 text, shown as written on a console of any code page
  std::ostream& err;              ///< standard error, the same way
};

/// Runs `body` for a program that only writes lines of text (no full screen), with `argv` as main has them; on a
/// console window made for it alone, the window waits for a key at the end. The result is `body`'s.
int RunTextProgram(int argc, char** argv, const std::function<int(const TextProgram& program)>& body);

}  // namespace kit
