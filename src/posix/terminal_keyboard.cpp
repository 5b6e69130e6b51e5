#include "posix/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "base/program_exit.h"

namespace kit {
namespace {

[[noreturn]] void TerminalGone() { throw ProgramExit{kErrorConsole, "ошибка 10: терминал закрыт"}; }

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd, SignalWatch& signals, Hooks hooks)
    : fd_(fd), signals_(signals), hooks_(std::move(hooks)) {}

void TerminalKeyboard::Accept(const std::vector<uint8_t>& keys) {
  if (keys.empty()) return;
  // Keys typed while the page cannot be seen are dropped whole, never half an extended key.
  if (hooks_.keys_held && hooks_.keys_held()) {
    if (hooks_.on_held_keys) hooks_.on_held_keys(keys);
    return;
  }
  keys_.Add(keys);
}

void TerminalKeyboard::ReadTerminal() {
  // Everything the terminal holds is taken at once, so that a paste beyond the type-ahead is dropped now rather
  // than queued behind the keys before it. Bounded, so that a flood cannot keep the program here.
  std::vector<uint8_t> keys;
  for (int reads = 0; reads < 64; ++reads) {
    char buffer[256];
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count > 0) {
      decoder_.Feed(std::string_view(buffer, static_cast<size_t>(count)), keys);
      // A read that took less than it could took all the terminal held.
      if (static_cast<size_t>(count) < sizeof buffer) break;
      pollfd more{fd_, POLLIN, 0};
      if (poll(&more, 1, 0) > 0 && (more.revents & POLLIN) != 0) continue;
      break;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) break;
    TerminalGone();  // end of file, or EIO once the terminal has hung up
  }
  Accept(keys);
}

uint8_t TerminalKeyboard::ReadKeyByte() { return *NextKeyByte(-1); }

std::optional<uint8_t> TerminalKeyboard::ReadKeyByteWithin(int milliseconds) {
  return NextKeyByte(std::max(0, milliseconds));
}

std::optional<uint8_t> TerminalKeyboard::NextKeyByte(int milliseconds) {
  // The clock is read only for a wait with a limit.
  const auto deadline = milliseconds >= 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)
                                          : std::chrono::steady_clock::time_point{};
  for (;;) {
    signals_.ThrowIfTerminated();
    signals_.ServeStop();
    if (signals_.TakeResize() && hooks_.on_resize) hooks_.on_resize();
    if (keys_.HasKey()) return keys_.TakeByte();
    int wait = decoder_.Pending() ? kEscapeWaitMs : -1;
    if (milliseconds >= 0 && !decoder_.Pending()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      wait = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {signals_.WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, signals_.WakeFd() >= 0 ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      TerminalGone();
    }
    if (ready == 0) {
      std::vector<uint8_t> keys;
      decoder_.Timeout(keys);
      Accept(keys);
      continue;
    }
    if ((fds[1].revents & POLLIN) != 0) signals_.Drain();
    if ((fds[0].revents & POLLNVAL) != 0) TerminalGone();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadTerminal();
  }
}

}  // namespace kit
