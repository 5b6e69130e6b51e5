#include "windows/console_keyboard.h"

#include <vector>

#include "base/program_exit.h"
#include "windows/console_key_map.h"

namespace kit {
namespace {

[[noreturn]] void ConsoleGone() { throw ProgramExit{kErrorConsole, "ошибка 10: консоль закрыта"}; }

}  // namespace

ConsoleKeyboard::ConsoleKeyboard(HANDLE input, const ConsoleBreak& control, Hooks hooks)
    : input_(input), control_(control), hooks_(std::move(hooks)) {}

void ConsoleKeyboard::ReadRecords() {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!ReadConsoleInputW(input_, records, 64, &count)) ConsoleGone();
  bool resized = false;
  std::vector<uint8_t> keys;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == KEY_EVENT) {
      AppendKeyBytes(records[i].Event.KeyEvent, keys);
    } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resized = true;
    }
  }
  // Keys typed while the page cannot be seen are dropped whole, never half an extended key; the one that leaves
  // the program still works.
  if (hooks_.keys_held && hooks_.keys_held()) {
    if (hooks_.on_held_keys) hooks_.on_held_keys(keys);
  } else {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  if (resized && hooks_.on_resize) hooks_.on_resize();
}

uint8_t ConsoleKeyboard::ReadKeyByte() {
  for (;;) {
    control_.ThrowIfBroken();
    if (!keys_.empty()) {
      const uint8_t key = keys_.front();
      keys_.pop_front();
      return key;
    }
    const HANDLE waits[2] = {input_, control_.WakeEvent()};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0) {
      ReadRecords();
    } else if (woke != WAIT_OBJECT_0 + 1) {
      ConsoleGone();
    }
  }
}

}  // namespace kit
