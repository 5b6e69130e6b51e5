#pragma once
// Ctrl+Break and the closing of the console window, turned into a clean end of the program.

#include "windows/windows_api.h"

namespace kit {

/// Exit code after the console window was closed (or the user logged off), as a hang-up ends it on Linux.
inline constexpr int kExitConsoleClosed = 129;

/// Catches the console's control events while it lives. The handler only raises a flag and wakes the waits; the
/// program itself ends at its next wait for a key or a pause, gives the console back, and only then lets Windows
/// end the process, so no file is left half written. One at a time.
class ConsoleBreak {
 public:
  ConsoleBreak();
  ~ConsoleBreak();
  ConsoleBreak(const ConsoleBreak&) = delete;
  ConsoleBreak& operator=(const ConsoleBreak&) = delete;

  /// Signalled once a control event came: a wait for input waits on it too.
  HANDLE WakeEvent() const;
  /// Throws ProgramExit (kExitBreak after Ctrl+Break, kExitConsoleClosed after a close) once an event came.
  void ThrowIfBroken() const;
  /// Waits `ms` milliseconds without spinning; a control event cuts it short with ProgramExit.
  void Sleep(DWORD ms) const;
  /// The program has given the console back: a waiting close handler may now let the process end.
  void Finished();

  /// What Windows calls, on a thread of its own, for each control event of type `type` (CTRL_BREAK_EVENT...).
  static BOOL WINAPI OnControlEvent(DWORD type);
};

}  // namespace kit
