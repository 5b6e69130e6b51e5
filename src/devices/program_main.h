#pragma once
// The common entry point of the programs: the real devices of the platform built for (the Linux terminal, or the
// Windows console), and a clean end whatever happens.

#include <functional>
#include <string>
#include <vector>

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

/// Runs `body` for a program that only writes lines of text (no full screen), with its arguments `argv` (as
/// main has them) in UTF-8 and the real files; on a console of any code page its UTF-8 output shows as written.
/// The result is `body`'s.
int RunTextProgram(int argc, char** argv,
                   const std::function<int(const std::vector<std::string>& args, FileSystem& files)>& body);

}  // namespace kit
