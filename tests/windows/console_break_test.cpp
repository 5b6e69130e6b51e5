// Ctrl+Break and the closing of the window, delivered to the handler as Windows delivers them: the waits for a
// key and the pauses end with the event's exit code, and a close lets the process go only once the program is done.

#include "windows/console_break.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/program_exit.h"
#include "windows/beep_speaker.h"
#include "windows/console_keyboard.h"
#include "windows/windows_api.h"

namespace kit {
namespace {

// The exit code a wait ends with, or -1 when it ended without ProgramExit.
template <typename Wait>
int ExitCodeOf(Wait wait) {
  try {
    wait();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

TEST(ConsoleBreakTest, APauseRunsItsCourseWithoutAnEvent) {
  ConsoleBreak control;
  BeepSpeaker speaker(control);
  EXPECT_EQ(ExitCodeOf([&] { speaker.Pause(30); }), -1);
  EXPECT_EQ(ExitCodeOf([&] { control.Sleep(30); }), -1);
  EXPECT_EQ(ExitCodeOf([&] { control.ThrowIfBroken(); }), -1);
}

TEST(ConsoleBreakTest, CtrlBreakEndsTheWaitForAKeyAndEveryPauseAfter) {
  ConsoleBreak control;
  // Windows runs the handler on a thread of its own; the program's own thread is waiting meanwhile.
  std::thread windows([] { ConsoleBreak::OnControlEvent(CTRL_BREAK_EVENT); });
  windows.join();
  ASSERT_EQ(WaitForSingleObject(control.WakeEvent(), 0), WAIT_OBJECT_0);

  ConsoleKeyboard keyboard(GetStdHandle(STD_INPUT_HANDLE), control, {});
  EXPECT_EQ(ExitCodeOf([&] { keyboard.ReadKeyByte(); }), kExitBreak);
  BeepSpeaker speaker(control);
  speaker.ToneOn(440);
  EXPECT_EQ(ExitCodeOf([&] { speaker.Pause(60000); }), kExitBreak) << "a long tone is not started";
  EXPECT_EQ(ExitCodeOf([&] { control.Sleep(60000); }), kExitBreak);
}

TEST(ConsoleBreakTest, APauseUnderWayIsCutShort) {
  ConsoleBreak control;
  std::thread windows([] {
    Sleep(100);
    ConsoleBreak::OnControlEvent(CTRL_BREAK_EVENT);
  });
  // Sixty seconds asked for: the event ends it long before (the test would time out otherwise).
  EXPECT_EQ(ExitCodeOf([&] { control.Sleep(60000); }), kExitBreak);
  windows.join();
}

TEST(ConsoleBreakTest, AClosedWindowWaitsForTheProgramToFinish) {
  ConsoleBreak control;
  std::atomic<bool> handler_returned{false};
  std::thread windows([&] {
    ConsoleBreak::OnControlEvent(CTRL_CLOSE_EVENT);
    handler_returned = true;
  });
  ASSERT_EQ(WaitForSingleObject(control.WakeEvent(), 10000), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf([&] { control.ThrowIfBroken(); }), kExitConsoleClosed);
  Sleep(50);
  EXPECT_FALSE(handler_returned) << "Windows would end the process while the program still writes its files";
  control.Finished();  // the console is given back, the files are closed
  windows.join();
  EXPECT_TRUE(handler_returned);
}

}  // namespace
}  // namespace kit
