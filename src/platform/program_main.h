#pragma once
// The common entry point of the programs: real devices on the terminal, and a clean end whatever happens.

#include <functional>
#include <string>

#include "devices/devices.h"

namespace kit {

/// The key that leaves the program while the terminal is too small for the page, and the notice's line naming it.
struct SizeNoticeExit {
  std::string key;    ///< the key's bytes as the keyboard gives them: "\x03" for Ctrl+C, {0, 45} for Alt+X
  int exit_code = 0;  ///< the program's exit code when it is pressed
  std::string hint;   ///< the notice's second line, UTF-8
};

/// Runs `body` on the real devices of the terminal on standard input and output. Whatever way it ends (a return,
/// ProgramExit, a signal, a failed terminal write), the terminal is given back as found, then ProgramExit's
/// message goes to standard error as "<program>: <message>"; the result is the exit code. While the terminal is
/// too small, `notice_exit` says which key still ends the program.
int RunProgram(const char* program, const std::function<int(Devices&)>& body, const SizeNoticeExit& notice_exit = {});

}  // namespace kit
