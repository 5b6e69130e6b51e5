#pragma once
// How a program ends early: the terminal is restored first, then one line goes to standard error.

#include <functional>
#include <string>

namespace kit {

/// Runtime error numbers; each is also the exit code. The README lists them.
enum RuntimeErrorNumber : int {
  kErrorCannotOpen = 2,     ///< a file could not be opened
  kErrorCannotRead = 3,     ///< a file could not be read
  kErrorCannotWrite = 4,    ///< a file could not be written
  kErrorOutOfMemory = 8,    ///< a block of memory could not be had
  kErrorConsole = 10,       ///< the terminal failed or went away
  kErrorNotATerminal = 11,  ///< standard input or output is not a terminal
  kErrorTerminalSize = 12,  ///< the terminal cannot show colours or a screen at all
};

/// Exit code after Ctrl+C while the break check is on.
inline constexpr int kExitBreak = 130;

/// Thrown to end the program; the entry point restores the terminal, prints `message` (if any) and exits.
struct ProgramExit {
  int code = 0;         ///< the exit code
  std::string message;  ///< UTF-8 text for standard error, without the program name; empty for none
};

/// Ends the program through the runtime error report: "ошибка N: what".
[[noreturn]] void RaiseRuntimeError(int number, const std::string& what);

/// Runs `body` and turns every way it can end into an exit code: its return value, a ProgramExit's code, 8 when
/// memory ran out, 1 for any other exception. The text for standard error (empty for none) goes to `message`.
int CatchEveryEnd(const std::function<int()>& body, std::string& message);

}  // namespace kit
