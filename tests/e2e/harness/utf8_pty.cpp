#include "harness/utf8_pty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kit::e2e::detail {

PtyEnds OpenUtf8Pty(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  PtyEnds ends;
  if (openpty(&ends.master, &ends.slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  fcntl(ends.master, F_SETFD, FD_CLOEXEC);
  fcntl(ends.slave, F_SETFD, FD_CLOEXEC);
  fcntl(ends.master, F_SETFL, fcntl(ends.master, F_GETFL) | O_NONBLOCK);
  // As `stty iutf8` leaves them: a UTF-8 character is erased whole.
  termios settings{};
  tcgetattr(ends.slave, &settings);
  settings.c_iflag |= IUTF8;
  tcsetattr(ends.slave, TCSANOW, &settings);
  return ends;
}

}  // namespace kit::e2e::detail
