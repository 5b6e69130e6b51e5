#include "platform/terminal_display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/program_exit.h"

namespace kit {
namespace {

// A pseudo-terminal whose far side is read all the time, so that the display never blocks on a full buffer.
class PseudoTerminal {
 public:
  PseudoTerminal(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    reader_ = std::thread([this] { ReadAll(); });
  }
  ~PseudoTerminal() {
    stop_ = true;
    reader_.join();
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  int Slave() const { return slave_; }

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
    for (int i = 0; i < 1000 && quiet_checks < 10; ++i) {
      usleep(2000);
      int pending = 0;
      if (ioctl(master_, FIONREAD, &pending) != 0) break;
      size_t size;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        size = output_.size();
      }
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
      if (poll(&in, 1, 10) <= 0) continue;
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
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{false};
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

std::vector<uint8_t> Page(uint8_t attribute = 0x17) {
  std::vector<uint8_t> page(kScreenBytes);
  for (int i = 0; i < kScreenBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = attribute;
  }
  return page;
}

void Put(std::vector<uint8_t>& page, int column, int row, uint8_t ch) { page[((row - 1) * 80 + column - 1) * 2] = ch; }

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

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
    const std::string entered = pty.Take();
    EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(entered.find("\x1b[?25l"), std::string::npos);

    const std::vector<uint8_t> page = Page();
    display.Present(page.data(), {1, 1, true});
    display.Leave();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
    EXPECT_TRUE(SameSettings(before, after));
    const std::string left = pty.Take();
    const size_t normal = left.rfind("\x1b[?1049l");
    ASSERT_NE(normal, std::string::npos);
    EXPECT_LT(left.rfind("\x1b[?25h"), normal) << "cursor shown before the normal screen comes back";
    EXPECT_NE(left.find("\x1b[0 q"), std::string::npos) << "the cursor shape given back";
    display.Leave();  // a second time does nothing
  }
  EXPECT_EQ(pty.Take(), "");
}

TEST(TerminalDisplayTest, DestructionLeavesTheTerminalAsFound) {
  PseudoTerminal pty(80, 25);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  {
    TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
    display.Enter();
  }
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameSettings(before, after));
}

TEST(TerminalDisplayTest, PageIsCentredAndOnlyChangesAreWrittenAfterwards) {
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
  EXPECT_NE(first.find("\x1b[32;11H"), std::string::npos);
  EXPECT_EQ(first.find("\x1b[33;"), std::string::npos);
  EXPECT_EQ(Count(first, "A"), 1u);

  Put(page, 5, 3, 0xC9);
  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "\x1b[10;15H╔");

  display.Present(page.data(), {1, 1, false});
  EXPECT_EQ(pty.Take(), "") << "nothing changed, nothing written";

  display.Present(page.data(), {7, 4, true});
  EXPECT_EQ(pty.Take(), "\x1b[3 q\x1b[11;17H\x1b[?25h");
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
  EXPECT_NE(shown.find("80×25"), std::string::npos);
  EXPECT_NE(shown.find("60×20"), std::string::npos);
  EXPECT_EQ(shown.find('Q'), std::string::npos);
  EXPECT_TRUE(display.ShowsNotice());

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
  EXPECT_NE(shown.find("\x1b[1;1H"), std::string::npos);
  EXPECT_NE(shown.find("QR"), std::string::npos) << "the whole page, as it is now";
}

TEST(TerminalDisplayTest, BellRingsWithTheNextUpdateOnlyInFullScreen) {
  PseudoTerminal pty(80, 25);
  TerminalDisplay display(pty.Slave(), pty.Slave(), TerminalCodes::Ansi());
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
