#include "posix/signal_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/program_exit.h"
#include "harness/temp_dir.h"
#include "posix/posix_file_system.h"
#include "support/read_all.h"

namespace kit {
namespace {

using testing::ReadAll;

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A store to a page that may not be touched: a real fault of an instruction.
void FaultOnAGuardPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

struct CrashCase {
  const char* name;
  int signal_number;  // the signal the process ends with
  void (*crash)();
};

const CrashCase kCrashes[] = {
    {"segmentation fault", SIGSEGV, FaultOnAGuardPage},
    {"abort", SIGABRT, [] { std::abort(); }},
    {"bus error sent", SIGBUS, [] { raise(SIGBUS); }},
    {"arithmetic error sent", SIGFPE, [] { raise(SIGFPE); }},
    {"illegal instruction sent", SIGILL, [] { kill(getpid(), SIGILL); }},
    {"a second request to end", SIGTERM,
     [] {
       raise(SIGTERM);  // the first only asks; nobody answers it here
       raise(SIGTERM);
     }},
};

class CrashTest : public ::testing::TestWithParam<CrashCase> {};

// The terminal in raw mode, a crash: the handler writes the bytes kept ready and sets the settings kept ready, and
// the process still ends by its signal (or, under a sanitizer, by the sanitizer's report).
TEST_P(CrashTest, GivesTheTerminalBackThenEndsAsTheSignalWould) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(out[0]);
    SignalWatch signals;
    termios raw = before;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    SignalWatch::ArmTerminalRestore(out[1], slave, before, "\x1b[?25h\x1b[?1049l");
    GetParam().crash();
    _exit(0);
  }
  close(out[1]);
  const std::string written = ReadAll(out[0]);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(written, "\x1b[?25h\x1b[?1049l");
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(SameSettings(before, after));
  const bool by_its_signal = WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal_number;
  const bool by_a_sanitizer = WIFEXITED(status) && WEXITSTATUS(status) != 0;
  EXPECT_TRUE(by_its_signal || by_a_sanitizer) << "status " << status;
  close(slave);
  close(master);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashTest, ::testing::ValuesIn(kCrashes),
                         [](const ::testing::TestParamInfo<CrashCase>& param_info) {
                           std::string name = param_info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// How a child ends that crashes after `arrange` (watches made and gone): by the crash's signal or a sanitizer's
// exit; -1 when it was still running after 10 s (a handler that keeps coming back to the faulting instruction).
int CrashEndAfter(void (*arrange)()) {
  const pid_t child = fork();
  if (child == 0) {
    arrange();
    _exit(0);
  }
  for (int waited = 0; waited < 1000; ++waited) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      if (WIFSIGNALED(status)) return WTERMSIG(status);
      return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? SIGSEGV : 0;  // a sanitizer's report ends it so
    }
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

TEST(SignalWatchTest, AWatchInsideAnotherLeavesEachCrashToEnd) {
  struct Case {
    const char* name;
    void (*arrange)();
  };
  const Case cases[] = {
      {"a crash after two watches, one inside the other, are gone and a third is made",
       [] {
         {
           SignalWatch outer;
           { SignalWatch inner; }
         }
         SignalWatch after;
         FaultOnAGuardPage();
       }},
      {"a crash inside the inner watch",
       [] {
         SignalWatch outer;
         SignalWatch inner;
         FaultOnAGuardPage();
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(CrashEndAfter(c.arrange), SIGSEGV) << c.name;
  struct sigaction before {};  // the default, or a sanitizer's handler
  sigaction(SIGSEGV, nullptr, &before);
  {
    SignalWatch outer;
    { SignalWatch inner; }
    struct sigaction during {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_flags & SA_SIGINFO, 0) << "the outer watch's handler, back after the inner one";
  }
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handler found before, back after both";
}

TEST(SignalWatchTest, EverySignalThatWouldEndTheProcessAsksItToEnd) {
  // POSIX's own, and one the system adds (SIGURG stands for it: its default is to be ignored, so a watch that
  // failed to catch it would leave the test running rather than end it).
  std::vector<int> ending = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                             SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGURG};
  for (int signal_number : ending) {
    SCOPED_TRACE(strsignal(signal_number));
    SignalWatch signals({SIGURG});
    raise(signal_number);
    EXPECT_EQ(SignalWatch::TerminationSignal(), signal_number);
    try {
      SignalWatch::ThrowIfTerminated();
      ADD_FAILURE() << "no end";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 128 + signal_number);
    }
  }
  SignalWatch signals;
  EXPECT_EQ(SignalWatch::TerminationSignal(), 0) << "a new watch starts with no request";
}

TEST(SignalWatchTest, ARequestToEndGoesWithItsWatch) {
  {
    SignalWatch signals;
    raise(SIGTERM);
    EXPECT_EQ(SignalWatch::TerminationSignal(), SIGTERM);
  }
  EXPECT_EQ(SignalWatch::TerminationSignal(), 0) << "no watch is there to answer it";
  EXPECT_NO_THROW(SignalWatch::ThrowIfTerminated());
  // A file read with no watch, as a program's later work or another test does it.
  e2e::TempDir dir;
  dir.WriteFile("read.tst", "~");
  PosixFileSystem files;
  const std::unique_ptr<InputFile> file = files.OpenForReading((dir.path() / "read.tst").string());
  ASSERT_NE(file, nullptr);
  char byte = 0;
  EXPECT_EQ(file->Read(&byte, 1), 1);
}

extern "C" void ProcessOwnHandler(int) {}

TEST(SignalWatchTest, EachSignalGetsBackTheHandlerItHad) {
  // As found: ignored (as under nohup), a handler of the process's own with its flags, and the default.
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  struct sigaction own {};
  own.sa_handler = ProcessOwnHandler;
  own.sa_flags = SA_RESTART | SA_NODEFER;
  sigaddset(&own.sa_mask, SIGALRM);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  struct Case {
    int signal_number;
    const struct sigaction* before;
  };
  const Case cases[] = {
      {SIGHUP, &ignored}, {SIGUSR2, &own}, {SIGWINCH, &own}, {SIGTERM, &standard}, {SIGTSTP, &ignored}};
  for (const Case& c : cases) sigaction(c.signal_number, c.before, nullptr);
  {
    SignalWatch signals;
    for (const Case& c : cases) {
      struct sigaction now {};
      sigaction(c.signal_number, nullptr, &now);
      EXPECT_NE(now.sa_handler, c.before->sa_handler) << strsignal(c.signal_number) << ": caught while it watches";
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal_number));
    struct sigaction after {};
    sigaction(c.signal_number, nullptr, &after);
    EXPECT_EQ(after.sa_handler, c.before->sa_handler);
    EXPECT_EQ(after.sa_flags & (SA_RESTART | SA_NODEFER | SA_SIGINFO), c.before->sa_flags);
    EXPECT_EQ(sigismember(&after.sa_mask, SIGALRM), sigismember(&c.before->sa_mask, SIGALRM));
  }
  for (const Case& c : cases) sigaction(c.signal_number, &standard, nullptr);
}

TEST(SignalWatchTest, AResizeDuringASleepIsDrawnAtOnce) {
  SignalWatch signals;
  int resizes = 0;
  signals.SetResizeHook([&] { ++resizes; });
  std::thread resizer([] {
    usleep(20000);
    raise(SIGWINCH);
  });
  signals.Sleep(300);
  resizer.join();
  EXPECT_EQ(resizes, 1);
  EXPECT_FALSE(signals.TakeResize()) << "taken by the sleep";
}

TEST(SignalWatchTest, StopFromOutsideGivesTheTerminalBackThenTakesItAgain) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A session of its own: no shell could continue it, so the kernel lets the stop pass and the test goes on.
    setsid();
    close(report[0]);
    std::string steps;
    {
      SignalWatch signals;
      signals.SetStopHooks({[&] { steps += "back "; }, [&] { steps += "again "; }});
      signals.ServeStop();
      steps += "| ";
      raise(SIGTSTP);
      signals.ServeStop();
      signals.ServeStop();
      steps += "| ";
      raise(SIGCONT);  // continued after a stop by someone else
      signals.Sleep(1);
    }
    [[maybe_unused]] ssize_t ignored = write(report[1], steps.data(), steps.size());
    _exit(0);
  }
  close(report[1]);
  const std::string steps = ReadAll(report[0]);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(steps, "| back again | again ");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace kit
