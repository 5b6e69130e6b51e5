#include "devices/program_main.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "base/program_exit.h"
#include "platform/monotonic_clock.h"
#include "platform/posix_file_system.h"
#include "platform/signal_watch.h"
#include "platform/terminal_codes.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keyboard.h"
#include "platform/tone_speaker.h"

namespace kit {
namespace {

// The terminal speaks UTF-8; the user's locale is taken when it does too, C.UTF-8 otherwise.
void UseUtf8Locale() {
  if (std::setlocale(LC_ALL, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

void Report(const char* program, const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", program, message.c_str());
}

}  // namespace

int RunProgram(const char* program, const std::function<int(Devices&)>& body) {
  UseUtf8Locale();
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    Report(program, "ошибка 11: нужен терминал: стандартный ввод и вывод программы должны быть терминалом");
    return kErrorNotATerminal;
  }

  int code = 0;
  std::string message;
  try {
    SignalWatch signals;
    TerminalDisplay display(STDIN_FILENO, STDOUT_FILENO, TerminalCodesFromTerminfo(STDOUT_FILENO));
    TerminalKeyboard keyboard(STDIN_FILENO, signals,
                              {[&display] { display.Resized(); }, [&display] { return display.ShowsNotice(); }});
    ToneSpeaker speaker(signals, [&display] { display.RingBell(); });
    MonotonicClock clock;
    PosixFileSystem files;
    Devices devices{display, keyboard, speaker, clock, files};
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
    // The terminal first, as it was found; only then the message, on the normal screen.
    display.Leave();
  } catch (const ProgramExit& exit) {
    code = exit.code;
    message = exit.message;
  }
  Report(program, message);
  return code;
}

int RunTextProgram(int argc, char** argv,
                   const std::function<int(const std::vector<std::string>& args, FileSystem& files)>& body) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  PosixFileSystem files;
  return body(args, files);
}

}  // namespace kit
