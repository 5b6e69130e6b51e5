#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/program_exit.h"

namespace kit {
namespace {

[[noreturn]] void TerminalGone() { throw ProgramExit{kErrorConsole, "ошибка 10: терминал закрыт"}; }

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd, SignalWatch& signals, Hooks hooks)
    : fd_(fd), signals_(signals), hooks_(std::move(hooks)) {}

void TerminalKeyboard::Accept(const std::vector<uint8_t>& keys) {
  // Keys typed while the page cannot be seen are dropped whole, never half an extended key.
  if (keys.empty() || (hooks_.keys_held && hooks_.keys_held())) return;
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void TerminalKeyboard::ReadTerminal() {
  char buffer[256];
  const ssize_t count = read(fd_, buffer, sizeof buffer);
  if (count > 0) {
    std::vector<uint8_t> keys;
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(count)), keys);
    Accept(keys);
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  TerminalGone();  // end of file, or EIO once the terminal has hung up
}

uint8_t TerminalKeyboard::ReadKeyByte() {
  for (;;) {
    signals_.ThrowIfTerminated();
    if (signals_.TakeResize() && hooks_.on_resize) hooks_.on_resize();
    if (!keys_.empty()) {
      const uint8_t key = keys_.front();
      keys_.pop_front();
      return key;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {signals_.WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, signals_.WakeFd() >= 0 ? 2 : 1, decoder_.Pending() ? kEscapeWaitMs : -1);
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
