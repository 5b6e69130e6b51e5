#include "windows/console_break.h"

#include <atomic>

#include "base/program_exit.h"

namespace kit {
namespace {

// The handler runs on a thread of its own that Windows starts; these are all it touches.
std::atomic<DWORD> g_event_type{0};
std::atomic<bool> g_event_came{false};
HANDLE g_wake = nullptr;      // manual-reset: set once an event came
HANDLE g_finished = nullptr;  // manual-reset: set once the console is given back

// How long a close waits for the program to finish; Windows ends the process after about five seconds anyway.
constexpr DWORD kCloseWaitMs = 4000;

}  // namespace

BOOL WINAPI ConsoleBreak::OnControlEvent(DWORD type) {
  if (!g_event_came.exchange(true)) g_event_type = type;
  SetEvent(g_wake);
  if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
    // Returning lets Windows end the process at once: first let the program end its own way.
    WaitForSingleObject(g_finished, kCloseWaitMs);
  }
  return TRUE;
}

ConsoleBreak::ConsoleBreak() {
  g_event_came = false;
  g_event_type = 0;
  g_wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

ConsoleBreak::~ConsoleBreak() {
  Finished();
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  // The events stay: a handler still running on its thread may touch them.
}

HANDLE ConsoleBreak::WakeEvent() const { return g_wake; }

void ConsoleBreak::ThrowIfBroken() const {
  if (!g_event_came) return;
  const DWORD type = g_event_type;
  const bool closed = type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT;
  throw ProgramExit{closed ? kExitConsoleClosed : kExitBreak, ""};
}

void ConsoleBreak::Sleep(DWORD ms) const {
  ThrowIfBroken();
  if (ms > 0) WaitForSingleObject(g_wake, ms);
  ThrowIfBroken();
}

void ConsoleBreak::Finished() {
  if (g_finished != nullptr) SetEvent(g_finished);
}

}  // namespace kit
