#pragma once
// A program running in a pseudo-terminal whose screen is kept by libvterm, as a user's terminal would show it.
//
//   LaunchOptions options;
//   options.program = TesterPath();
//   options.working_directory = dir.path();
//   PtySession tester(options);
//   ASSERT_TRUE(tester.WaitForText("Программа тестирования"));
//   tester.Send(key::Alt("x"));
//   ASSERT_TRUE(tester.WaitForText("Закончить работу"));
//   EXPECT_TRUE(SpanIs(tester.Screen(), 36, 12, " Нет ", kAnyColor, 2));
//
// Every wait is bounded; a failed wait is a failed testing::AssertionResult that carries the screen, so
// ASSERT_TRUE(session.WaitFor...) prints what was there. The output is read only inside the waits (and Screen()
// and friends), so call a wait after Send before looking at the screen.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/launch.h"
#include "harness/screen_snapshot.h"

namespace kit::e2e {

/// A program in its own session on a new pseudo-terminal, the terminal emulated by libvterm (xterm-256color,
/// UTF-8, alternate screen supported). The destructor kills the program if it still runs.
class PtySession {
 public:
  /// Starts the program on a `columns` x `rows` terminal (80x25 unless told), the pseudo-terminal its controlling
  /// terminal and standard input, output and error. Throws std::runtime_error when it cannot be started.
  explicit PtySession(const LaunchOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  /// Types `bytes` at the terminal (see keys.h for the keys; UTF-8 text as it stands), in one write.
  void Send(std::string_view bytes);

  /// Waits until `utf8` stands on one row of the screen.
  testing::AssertionResult WaitForText(std::string_view utf8, Duration timeout = kDefaultTimeout);
  /// Waits until `utf8` is nowhere on the screen.
  testing::AssertionResult WaitForTextGone(std::string_view utf8, Duration timeout = kDefaultTimeout);
  /// Waits until `done` holds for the screen; `what` names the condition in the failure message.
  testing::AssertionResult WaitUntil(const std::function<bool(const ScreenSnapshot&)>& done, std::string_view what,
                                     Duration timeout = kDefaultTimeout);
  /// Waits until the program has written nothing for `quiet`: the screen has settled (or the program waits).
  testing::AssertionResult WaitForQuiet(Duration quiet = Duration{300}, Duration timeout = kDefaultTimeout);
  /// Waits until the program has ended and every byte it wrote is on the screen; then exit_status() tells how.
  testing::AssertionResult WaitForExit(Duration timeout = kDefaultTimeout);
  /// WaitForExit, then success only for a normal exit with `code`.
  testing::AssertionResult WaitForExitCode(int code, Duration timeout = kDefaultTimeout);

  /// Reads what output is there without waiting; true while the program has not ended.
  bool Running();
  /// How the program ended, once a wait has seen it end.
  const std::optional<ExitStatus>& exit_status() const { return exit_; }
  /// The program's process id (also its session and process group).
  pid_t pid() const { return pid_; }

  /// Changes the terminal's size: the emulated screen, and the pseudo-terminal's, so that the kernel sends SIGWINCH
  /// to the program.
  void Resize(int columns, int rows);

  /// The screen as it stands after reading the output that is there.
  ScreenSnapshot Screen();
  /// One cell of Screen(), 1-based.
  Cell CellAt(int column, int row);
  /// One row of Screen() as UTF-8.
  std::string RowText(int row);
  /// True while the alternate screen is shown (full-screen programs), false on the normal one.
  bool AltScreen();
  /// The cursor's cell, 1-based (column, row).
  std::pair<int, int> CursorPosition();
  /// Whether the terminal shows its cursor.
  bool CursorVisible();
  /// Every change of a terminal property the program asked for, in order, as "name=value" ("title=...",
  /// "altscreen=1", "cursorvisible=0", "reverse=1", "mouse=2"...), and "bell" for each bell.
  std::vector<std::string> PropertyChanges();
  /// The window title the program last set ("" when it never set one).
  std::string Title();

  /// Closes the terminal under the program, as when a terminal window is closed: the master side and the
  /// harness's copy of the slave side. The waits go on working (no more output is read); Send throws.
  void CloseTerminal();

  /// Screen().Dump() with the cursor, the screen shown and the exit status: for failure messages.
  std::string Dump();

  /// Bytes the program has written to the terminal so far (as far as read).
  uint64_t BytesReceived() const { return bytes_received_; }
  /// Every byte the program wrote, when LaunchOptions::keep_raw_output is set (else empty).
  const std::string& RawOutput() const { return raw_; }

  /// The terminal's settings just before the program started.
  const termios& SettingsAtStart() const { return settings_at_start_; }
  /// The terminal's settings now, or (once the program has ended) just after it ended.
  termios CurrentSettings();
  /// Success when the terminal's settings now are those it had at start; the failure names what differs.
  testing::AssertionResult SettingsRestored();

 private:
  struct Emulator;

  // Reads and emulates what the program wrote, waiting at most `wait` for the first byte; true when any came.
  bool Pump(Duration wait);
  // Reaps the program if it has ended; true once it has.
  bool Reap();
  // After the end: reads the rest of the output until the terminal reports that no writer is left.
  void Drain(Duration timeout);
  testing::AssertionResult Failure(std::string_view what);

  std::unique_ptr<Emulator> emulator_;
  int master_ = -1;
  int slave_ = -1;  // kept open so that the settings can be read and no output is lost before the end
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  termios settings_at_start_{};
  std::optional<termios> settings_at_exit_;
  uint64_t bytes_received_ = 0;
  bool keep_raw_ = false;
  std::string raw_;
};

/// Empty when the two terminal settings are the same (flags, control characters, speeds); else what differs.
std::string DescribeSettingsDifference(const termios& before, const termios& after);

}  // namespace kit::e2e
