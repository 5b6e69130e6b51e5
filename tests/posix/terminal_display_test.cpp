/*
 * Drives TerminalDisplay on a pseudo-terminal and checks the exact bytes it writes, the terminal
 * settings it takes and gives back, and how it ends. The display writes to the slave side, a
 * reader thread collects the bytes from the master side, and Take() hands over and empties what
 * has come in. Most tests therefore follow one rhythm: Enter(), Present() a page, Take() and
 * compare, so each Take() marks where the next comparison begins. The unread-terminal test opens
 * its own pair instead, because there the buffer has to fill up.
 */
#include "posix/terminal_display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/program_exit.h"
#include "support/read_all.h"
#include "support/screen_page.h"

namespace kit {
namespace {

// A pseudo-terminal whose far side is read all the time, so that the display never blocks on a full buffer.
class PseudoTerminal {
 public:
  // The size is set as the pair is opened, so a display built on Slave() finds it there. The
  // reader starts last because it polls master_ at once.
  PseudoTerminal(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    reader_ = std::thread([this] { ReadAll(); });
  }
  ~PseudoTerminal() {
    // The reader must have ended before master_ is closed, or it could poll a descriptor that is
    // closed or already reused. After HangUp() master_ is -1 and only the slave is left to close.
    stop_ = true;
    reader_.join();
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  int Slave() const { return slave_; }

  // Changes only the size the kernel reports for the terminal. The display learns of it when the
  // test calls Resized().
  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  /// Everything the display wrote since the last call.
  std::string Take() {
    // The kernel hands written bytes to the far side a moment later, and the reader may still be on its way:
    // wait until nothing has arrived for a while and nothing is pending or held by the reader.
    size_t seen = 0;
    int quiet_checks = 0;
    // Ten quiet checks in a row, 2 ms apart, end the wait, so silence costs about 20 ms. The limit
    // of 1000 checks keeps a terminal that never falls quiet from hanging the test; it ends the
    // wait after some two seconds.
    for (int i = 0; i < 1000 && quiet_checks < 10; ++i) {
      usleep(2000);
      int pending = 0;
      // Fails once HangUp() has set master_ to -1; there is nothing left to wait for then.
      if (ioctl(master_, FIONREAD, &pending) != 0) break;
      size_t size;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        size = output_.size();
      }
      // One sign of activity starts the count again: bytes waiting in the kernel, a reader between
      // read and append, or output that grew since the last check.
      quiet_checks = pending == 0 && !busy_ && size == seen ? quiet_checks + 1 : 0;
      seen = size;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    out.swap(output_);
    return out;
  }

  /// Closes the far side: the terminal is gone.
  void HangUp() {
    // The old reader is joined before the close, as in the destructor. The empty thread put in its
    // place gives the destructor something to join, since joining a thread that is not joinable
    // throws.
    stop_ = true;
    reader_.join();
    close(master_);
    master_ = -1;
    reader_ = std::thread([] {});
  }

 private:
  void ReadAll() {
    char buffer[4096];
    while (!stop_) {
      pollfd in{master_, POLLIN, 0};
      // The 10 ms limit lets the loop look at stop_ again even when nothing arrives; without it a
      // join could wait for ever on a silent terminal.
      if (poll(&in, 1, 10) <= 0) continue;
      // Raised before the read and lowered after the append: in between, the bytes are neither
      // pending in the kernel nor in output_, and Take() would miss them.
      busy_ = true;
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<size_t>(count));
      }
      busy_ = false;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  // The two flags are shared between the threads without the lock, hence atomic; mutex_ guards
  // output_ alone.
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{false};
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

std::vector<uint8_t> Page(uint8_t attribute = 0x17) { return testing::FilledPage(attribute); }

void Put(std::vector<uint8_t>& page, int column, int row, uint8_t ch) { testing::PutCode(page, column, row, ch); }

// Compares the four flag words and the control characters, which is where raw mode makes its
// changes; line speeds are not looked at.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Steps on by one character after each match, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++count;
  return count;
}

TEST(TerminalDisplayTest, EnterTakesRawModeAndLeaveGivesEverySettingBack) {
  PseudoTerminal pty(80, 25);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  {
    TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
    display.Enter();
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | ISTRIP), 0u);
    // Taken before the first Present(), so any byte written by Enter() itself would show up here.
    EXPECT_EQ(pty.Take(), "") << "taking the terminal waits for the first frame, to go in one write with it";

    const std::vector<uint8_t> page = Page();
    display.Present(page.data(), {1, 1, true});
    const std::string entered = pty.Take();
    EXPECT_EQ(entered.find("\x1b[?1049h"), 0u) << entered;
    EXPECT_NE(entered.find("\x1b[?25l"), std::string::npos);
    EXPECT_NE(entered.find("\x1b[2J"), std::string::npos) << "the page itself";
    display.Leave();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
    EXPECT_TRUE(SameSettings(before, after));
    const std::string left = pty.Take();
    const size_t normal = left.rfind("\x1b[?1049l");
    ASSERT_NE(normal, std::string::npos);
    // A missing sequence fails here as well: rfind then gives npos, the largest value, which is
    // not below the position.
    EXPECT_LT(left.rfind("\x1b[?25h"), normal) << "cursor shown before the normal screen comes back";
    EXPECT_NE(left.find("\x1b[0 q"), std::string::npos) << "the cursor shape given back";
    display.Leave();  // a second time does nothing
  }
  // Checked after the destructor has run: since Leave() came first, neither the second call nor
  // the destruction may write the way back again.
  EXPECT_EQ(pty.Take(), "");
}

TEST(TerminalDisplayTest, DestructionLeavesTheTerminalAsFound) {
  PseudoTerminal pty(80, 25);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  {
    // Leave() is not called here, so the destructor alone has to restore the settings, even though
    // no frame was ever shown.
    TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
    display.Enter();
  }
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameSettings(before, after));
}

TEST(TerminalDisplayTest, PageIsCentredAndOnlyChangesAreWrittenAfterwards) {
  // The margins are (100 - 80) / 2 = 10 columns and (40 - 25) / 2 = 7 rows, so page cell (1, 1)
  // lands on terminal column 11, row 8.
  PseudoTerminal pty(100, 40);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  EXPECT_TRUE(display.TallScreen());
  display.Enter();
  std::vector<uint8_t> page = Page();
  Put(page, 1, 1, 'A');
  display.Present(page.data(), {1, 1, false});
  const std::string first = pty.Take();
  // Rows 8..32 and columns 11..90 of the terminal hold the page; the rest was cleared black.
  EXPECT_NE(first.find("\x1b[40m\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("\x1b[8;11H"), std::string::npos);
  // The blank rows are erased, 80 cells each, and each next row is one line feed away.
  EXPECT_EQ(Count(first, "\x1b[80X"), 24u);
  // 25 rows need 24 line feeds between them; likewise 24 of the rows are blank and the one with
  // the A is not. Row 33 would be the first below the page.
  EXPECT_EQ(Count(first, "\n"), 24u);
  EXPECT_EQ(first.find("\x1b[33;"), std::string::npos);
  EXPECT_EQ(Count(first, "A"), 1u);

  // Page column 5, row 3 plus the margins of 10 and 7 gives column 15, row 10. The colours are
  // still in force, so only the move and the glyph are sent.
  Put(page, 5, 3, 0xC9);
  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "\x1b[10;15H╔");

  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "") << "nothing changed, nothing written";

  // The target is column 17, row 11. After the corner glyph the terminal stands at column 16, row
  // 10; the line feed goes down without returning to column 1, and the tab goes to the next stop,
  // 17 (stops are at 1, 9, 17).
  display.Present(page.data(), {7, 4, true});
  EXPECT_EQ(pty.Take(), "\x1b[3 q\n\t\x1b[?25h") << "from just after the frame corner: down and a tab";
  display.Present(page.data(), {7, 4, true});
  EXPECT_EQ(pty.Take(), "");
  display.Present(page.data(), {7, 4, false});
  EXPECT_EQ(pty.Take(), "\x1b[?25l");
}

TEST(TerminalDisplayTest, SmallTerminalShowsTheNoticeUntilResized) {
  PseudoTerminal pty(60, 20);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  EXPECT_FALSE(display.TallScreen());
  display.Enter();
  std::vector<uint8_t> page = Page();
  Put(page, 1, 1, 'Q');
  display.Present(page.data(), {1, 1, false});
  std::string shown = pty.Take();
  EXPECT_NE(shown.find("\x1b[8;25;80t"), std::string::npos) << "the terminal is asked to grow to the page";
  EXPECT_NE(shown.find("80×25"), std::string::npos);
  EXPECT_NE(shown.find("60×20"), std::string::npos);
  EXPECT_EQ(shown.find('Q'), std::string::npos);
  EXPECT_TRUE(display.ShowsNotice());

  // The page changes while the notice hides it. Nothing may be written now, but the change must
  // appear once the page fits, without another Present().
  Put(page, 2, 1, 'R');
  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "") << "the notice stands as it is";

  pty.Resize(70, 30);
  display.Resized();
  shown = pty.Take();
  EXPECT_NE(shown.find("70×30"), std::string::npos);
  EXPECT_TRUE(display.ShowsNotice());

  pty.Resize(80, 25);
  display.Resized();
  shown = pty.Take();
  EXPECT_FALSE(display.ShowsNotice());
  EXPECT_EQ(shown.find("80×25"), std::string::npos);
  EXPECT_NE(shown.find("\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_NE(shown.find("QR"), std::string::npos) << "the whole page, as it is now";
}

TEST(TerminalDisplayTest, ResizeRequestKeepsAWiderOrTallerSideAndComesOnlyWhenSmall) {
  // Each side asked for is the larger of the terminal's and the page's: 120x20 gives 25 rows by
  // 120 columns, 70x40 gives 40 by 80. The sequence names rows first. An exact 80x25 already fits
  // and asks for nothing.
  const struct {
    int columns, rows;
    const char* request;  // "" for none
  } kCases[] = {
      {80, 24, "\x1b[8;25;80t"}, {120, 20, "\x1b[8;25;120t"}, {70, 40, "\x1b[8;40;80t"}, {80, 25, ""}, {132, 50, ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    PseudoTerminal pty(c.columns, c.rows);
    TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
    display.Enter();
    const std::vector<uint8_t> page = Page();
    display.Present(page.data(), {1, 1, false});
    const std::string shown = pty.Take();
    if (*c.request != '\0') {
      EXPECT_NE(shown.find(c.request), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown.find("\x1b[8;"), std::string::npos) << shown;
    }
  }
}

TEST(TerminalDisplayTest, SizeNoticeSaysHowToLeave) {
  PseudoTerminal pty(80, 24);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  display.SetSizeNoticeHint("Alt+X — выход из программы.");
  display.Enter();
  const std::vector<uint8_t> page = Page();
  display.Present(page.data(), {1, 1, false});
  const std::string shown = pty.Take();
  // Both lines are centred by characters, not by UTF-8 bytes. The first has 42, so (80 - 42) / 2 =
  // 19 columns stay free and it starts at 20; the hint has 27 and starts at 27. Two lines in 24
  // rows leave 11 above, hence rows 12 and 13.
  EXPECT_NE(shown.find("\x1b[12;20HНужно 80×25, сейчас 80×24. Увеличьте окно."), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[13;27HAlt+X — выход из программы."), std::string::npos) << shown;
}

TEST(TerminalDisplayTest, SuspendGivesTheTerminalBackAndResumeDrawsTheWholePage) {
  PseudoTerminal pty(80, 25);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  display.Enter();
  std::vector<uint8_t> page = Page();
  Put(page, 1, 1, 'Q');
  display.Present(page.data(), {5, 3, true});
  pty.Take();

  display.Suspend();
  std::string shown = pty.Take();
  EXPECT_NE(shown.find("\x1b[?25h\x1b[?1049l"), std::string::npos) << shown;
  termios now{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &now), 0);
  EXPECT_TRUE(SameSettings(before, now)) << "while stopped, the shell has the terminal as it was";

  // Presented while suspended, so the R has to be kept for Resume(), which is called without a new
  // page.
  Put(page, 2, 1, 'R');
  display.Present(page.data(), {5, 3, true});
  EXPECT_EQ(pty.Take(), "") << "nothing is drawn while stopped";

  display.Resume();
  shown = pty.Take();
  EXPECT_EQ(shown.find("\x1b[?1049h"), 0u) << shown;
  EXPECT_NE(shown.find("\x1b[H\x1b[2J"), std::string::npos) << "the whole page afresh";
  EXPECT_NE(shown.find("QR"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\x1b[3;5H"), std::string::npos) << "the cursor where the page has it";
  ASSERT_EQ(tcgetattr(pty.Slave(), &now), 0);
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u) << "raw keys again";

  // A continue without a stop of ours (kill -STOP, then -CONT) takes the terminal again all the same.
  display.Resume();
  EXPECT_NE(pty.Take().find("QR"), std::string::npos);
  // After two resumes in a row the original settings must still be the ones restored; saving the
  // raw ones at the second would lose them.
  display.Leave();
  ASSERT_EQ(tcgetattr(pty.Slave(), &now), 0);
  EXPECT_TRUE(SameSettings(before, now));
}

TEST(TerminalDisplayTest, RequestToEndCutsShortAWriteTheTerminalDoesNotTake) {
  // Nobody reads this terminal: its buffer fills, and the display waits for room that never comes.
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  // Opened anew rather than duplicated, so that O_NONBLOCK applies to this descriptor and not to
  // slave. O_NOCTTY keeps the terminal from becoming the process's controlling one.
  const int out = open(ttyname(slave), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(out, 0);
  SignalWatch signals;
  {
    TerminalDisplay display(slave, out, TerminalCodes::Ansi(), &signals);
    display.Enter();
    std::thread raiser([] {
      usleep(200000);
      raise(SIGTERM);
    });
    std::vector<uint8_t> page = Page();
    int code = 0;
    try {
      for (int i = 0; i < 100000; ++i) {
        // Changes the character byte of every cell and leaves the attributes, so each frame
        // differs from the last in the whole page and the buffer soon fills.
        for (int cell = 0; cell < kScreenBytes; cell += 2) page[cell] = static_cast<uint8_t>('A' + i % 26);
        display.Present(page.data(), {1, 1, false});
      }
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    raiser.join();
    // The shell's convention for an end by signal: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(code, 128 + SIGTERM);
    // Not a byte more fits: even the short way back has to make room for itself.
    const std::string filler(256, '.');
    while (write(out, filler.data(), 1) > 0) {
    }
    display.Leave();
  }
  // What the terminal had not taken is dropped, so that the way back still reaches it.
  const std::string shown = testing::ReadAll(master, 200);
  const std::string way_back = "\x1b[m\x1b[?25h\x1b[?1049l";
  ASSERT_GE(shown.size(), way_back.size());
  EXPECT_EQ(shown.substr(shown.size() - way_back.size()), way_back);
  close(out);
  close(slave);
  close(master);
}

TEST(TerminalDisplayTest, BellRingsWithTheNextUpdateOnlyInFullScreen) {
  PseudoTerminal pty(80, 25);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  // A bell asked for before Enter() is dropped, not saved for the first frame. The later one goes
  // out although the page has not changed.
  display.RingBell();
  display.Enter();
  const std::vector<uint8_t> page = Page();
  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(Count(pty.Take(), "\a"), 0u);
  display.RingBell();
  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "\a");
}

TEST(TerminalDisplayTest, ExitScreenIsPrintedOnTheNormalScreen) {
  PseudoTerminal pty(80, 25);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  display.Enter();
  display.Leave();
  pty.Take();
  std::vector<uint8_t> page = Page(0x07);
  Put(page, 1, 1, 0xDB);
  Put(page, 1, 2, 'V');
  Put(page, 1, 3, 'x');
  // The cursor's row is where printing stops: rows 1 and 2 come out without their trailing blanks,
  // and the x in row 3 does not. Each row ends with a reset before its line break, so the colours
  // do not spread.
  display.PrintOnNormalScreen(page.data(), {1, 3, true});
  // The normal screen has the terminal's own output processing back, which adds a CR before each LF.
  std::string printed = pty.Take();
  for (size_t pos; (pos = printed.find("\r\r\n")) != std::string::npos;) printed.erase(pos, 1);
  EXPECT_EQ(printed, "\x1b[m\x1b[H\x1b[2J\x1b[37m\x1b[40m█\x1b[m\r\n\x1b[37m\x1b[40mV\x1b[m\r\n\x1b[m");
}

TEST(TerminalDisplayTest, FailedWriteEndsTheProgram) {
  PseudoTerminal pty(80, 25);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
  display.Enter();
  // With the master side closed, a write to the slave fails, and Present() must turn that into a
  // ProgramExit with a message.
  pty.HangUp();
  const std::vector<uint8_t> page = Page();
  try {
    display.Present(page.data(), {1, 1, false});
    FAIL() << "no error";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, kErrorConsole);
    EXPECT_NE(exit.message.find("ошибка 10"), std::string::npos);
  }
  display.Leave();  // harmless on a terminal that is gone
}

}  // namespace
}  // namespace kit
