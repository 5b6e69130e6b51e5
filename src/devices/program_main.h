#pragma once
// The common entry point of the programs: the real devices of the platform built for (the Linux terminal, or the
// Windows console), and a clean end whatever happens.

#include <functional>
#include <string>
#include <vector>

#include "devices/devices.h"

namespace kit {

/// Runs `body` on the real devices of the terminal (or console) on standard input and output. Whatever way it ends
/// (a return, ProgramExit, a signal or Ctrl+Break, a failed write), the terminal is given back as found, then
/// ProgramExit's message goes to standard error as "<program>: <message>"; the result is the exit code.
int RunProgram(const char* program, const std::function<int(Devices&)>& body);

/// Runs `body` for a program that only writes lines of text (no full screen), with its arguments `argv` (as
/// main has them) in UTF-8 and the real files; on a console of any code page its UTF-8 output shows as written.
/// The result is `body`'s.
int RunTextProgram(int argc, char** argv,
                   const std::function<int(const std::vector<std::string>& args, FileSystem& files)>& body);

}  // namespace kit
