#pragma once
// The common entry point of the programs: real devices on the terminal, and a clean end whatever happens.

#include <functional>

#include "devices/devices.h"

namespace kit {

/// Runs `body` on the real devices of the terminal on standard input and output. Whatever way it ends (a return,
/// ProgramExit, a signal, a failed terminal write), the terminal is given back as found, then ProgramExit's
/// message goes to standard error as "<program>: <message>"; the result is the exit code.
int RunProgram(const char* program, const std::function<int(Devices&)>& body);

}  // namespace kit
