#include "platform/program_main.h"

#include <windows.h>

#include <exception>
#include <new>
#include <string>

#include "platform/program_exit.h"
#include "windows/beep_speaker.h"
#include "windows/console_break.h"
#include "windows/console_display.h"
#include "windows/console_keyboard.h"
#include "windows/performance_clock.h"

namespace kit {
namespace {

std::wstring WideFromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// One line on standard error: as Unicode to a console, whatever its code page; as UTF-8 bytes to a file or pipe.
void Report(const char* program, const std::string& message) {
  if (message.empty()) return;
  const std::string line = std::string(program) + ": " + message + "\r\n";
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(error, &mode)) {
    const std::wstring wide = WideFromUtf8(line);
    WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

int RunProgram(const char* program, const std::function<int(Devices&)>& body) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsConsole(input) || !IsConsole(output)) {
    Report(program, "ошибка 11: нужен терминал: стандартный ввод и вывод программы должны быть терминалом");
    return kErrorNotATerminal;
  }

  int code = 0;
  std::string message;
  ConsoleBreak control;
  try {
    ConsoleDisplay display(input, output);
    ConsoleKeyboard keyboard(input, control,
                             {[&display] { display.Resized(); }, [&display] { return display.ShowsNotice(); }});
    BeepSpeaker speaker(control);
    PerformanceClock clock;
    Devices devices{display, keyboard, speaker, clock};
    try {
      code = body(devices);
    } catch (const ProgramExit& exit) {
      code = exit.code;
      message = exit.message;
    } catch (const std::bad_alloc&) {
      code = kErrorOutOfMemory;
      message = "ошибка 8: не хватило памяти";
    } catch (const std::exception& error) {
      code = 1;
      message = std::string("ошибка 1: внутренняя ошибка: ") + error.what();
    } catch (...) {
      code = 1;
      message = "ошибка 1: внутренняя ошибка";
    }
    // The console first, as it was found; only then the message, on the user's own buffer.
    display.Leave();
  } catch (const ProgramExit& exit) {
    code = exit.code;
    message = exit.message;
  }
  Report(program, message);
  control.Finished();
  return code;
}

}  // namespace kit
