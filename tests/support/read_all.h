#pragma once
// Reading what a child writes on a descriptor, for the tests of programs and handlers that write (POSIX only).

#include <poll.h>
#include <unistd.h>

#include <string>

namespace kit::testing {

/// What arrives on `fd` until it is closed or quiet for `quiet_ms` (five seconds unless told).
inline std::string ReadAll(int fd, int quiet_ms = 5000) {
  std::string out;
  char buffer[256];
  for (;;) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, quiet_ms) <= 0) break;
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    out.append(buffer, static_cast<size_t>(count));
  }
  return out;
}

}  // namespace kit::testing
