// A stand-in program for testing the harness itself: it runs the steps named by its arguments, in order.
//   line:TEXT   writes TEXT and CR LF          print:TEXT  writes TEXT as it stands
//   err:TEXT    writes TEXT and LF to stderr   raw         puts the terminal in raw mode (not restored)
//   restore     gives back the settings found  readkey     reads one burst of key bytes, writes "GOT:<hex>"
//   size        writes "SIZE:<cols>x<rows>"    waitwinch   waits for a window size change, then does "size"
//   env:NAME    writes "NAME=<value>"          cwd         writes "CWD:<directory>"
//   tty         writes "TTY:<yes|no> CTTY:<yes|no>"       sleep:MS    sleeps
//   exit:N      exits with code N              signal:N    sends itself signal N

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile sig_atomic_t window_changed = 0;

void OnWindowChange(int) { window_changed = 1; }

void Write(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string Size() {
  winsize size{};
  ioctl(0, TIOCGWINSZ, &size);
  return "SIZE:" + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) + "\r\n";
}

std::string ReadKeyBurst() {
  std::string hex;
  unsigned char byte = 0;
  if (read(0, &byte, 1) != 1) return "GOT:eof";
  for (;;) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
    pollfd fd{0, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0 || read(0, &byte, 1) != 1) break;
  }
  return "GOT:" + hex;
}

}  // namespace

int main(int argc, char** argv) {
  termios found{};
  const bool have_settings = tcgetattr(0, &found) == 0;
  struct sigaction action {};
  action.sa_handler = OnWindowChange;
  sigaction(SIGWINCH, &action, nullptr);

  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    const size_t colon = step.find(':');
    const std::string name = step.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (name == "line") {
      Write(1, value + "\r\n");
    } else if (name == "print") {
      Write(1, value);
    } else if (name == "err") {
      Write(2, value + "\n");
    } else if (name == "raw" && have_settings) {
      termios raw = found;
      cfmakeraw(&raw);
      tcsetattr(0, TCSANOW, &raw);
    } else if (name == "restore" && have_settings) {
      tcsetattr(0, TCSANOW, &found);
    } else if (name == "readkey") {
      Write(1, ReadKeyBurst() + "\r\n");
    } else if (name == "size") {
      Write(1, Size());
    } else if (name == "waitwinch") {
      while (!window_changed) poll(nullptr, 0, 20);
      Write(1, Size());
    } else if (name == "env") {
      const char* got = std::getenv(value.c_str());
      Write(1, value + "=" + (got ? got : "<unset>") + "\r\n");
    } else if (name == "cwd") {
      char directory[4096];
      Write(1, std::string("CWD:") + (getcwd(directory, sizeof directory) ? directory : "?") + "\r\n");
    } else if (name == "tty") {
      const int controlling = open("/dev/tty", O_RDWR | O_NOCTTY);
      if (controlling >= 0) close(controlling);
      Write(1,
            std::string("TTY:") + (isatty(0) ? "yes" : "no") + " CTTY:" + (controlling >= 0 ? "yes" : "no") + "\r\n");
    } else if (name == "sleep") {
      usleep(static_cast<useconds_t>(std::atoi(value.c_str())) * 1000);
    } else if (name == "exit") {
      return std::atoi(value.c_str());
    } else if (name == "signal") {
      kill(getpid(), std::atoi(value.c_str()));
      pause();
    }
  }
  return 0;
}
