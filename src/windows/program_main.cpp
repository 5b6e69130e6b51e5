#include "devices/program_main.h"

#include "windows/windows_api.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/key_sequence.h"
#include "base/program_exit.h"
#include "devices/workstation.h"
#include "entry/run_on_host.h"
#include "windows/beep_speaker.h"
#include "windows/console_break.h"
#include "windows/console_display.h"
#include "windows/console_keyboard.h"
#include "windows/console_text.h"
#include "windows/own_console.h"
#include "windows/performance_clock.h"
#include "windows/wide_text.h"
#include "windows/windows_file_system.h"

namespace kit {
namespace {

// One line on standard error: as Unicode to a console, whatever its code page; as UTF-8 to a file or pipe.
void ReportLine(const char* program, const std::string& message) {
  if (message.empty()) return;
  StandardText text;
  text.err() << program << ": " << message << "\n";
}

}  // namespace

// The arguments as the user typed them, in UTF-8: main's own are in the ANSI code page, which may lack them.
std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// The console on standard input and output, and its devices. The break handler comes with the first session and
// stays until the message went out, so that a Ctrl+Break or a closing window meanwhile is still answered.
class ConsoleHost : public ProgramHost {
 public:
  ConsoleHost() : input_(GetStdHandle(STD_INPUT_HANDLE)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

  bool HasTerminal() override { return IsConsole(input_) && IsConsole(output_); }

  std::unique_ptr<HostSession> Open(const SizeNoticeExit& notice_exit) override {
    control_.emplace();
    return std::make_unique<ConsoleSession>(input_, output_, *control_, notice_exit);
  }

  void Report(const char* program, const std::string& message) override { ReportLine(program, message); }

  void Finish(const std::string& message) override {
    // A message on a window made for the program alone would go unread: it waits for a key first.
    if (!message.empty()) HoldOurOwnConsole(input_, output_);
    if (control_) control_->Finished();
  }

 private:
  class ConsoleSession : public HostSession {
   public:
    ConsoleSession(HANDLE input, HANDLE output, ConsoleBreak& control, const SizeNoticeExit& notice_exit)
        : display_(input, output, notice_exit.hint),
          keyboard_(input, control,
                    {[this] { display_.Resized(); }, [this] { return display_.ShowsNotice(); },
                     [&notice_exit](const std::vector<uint8_t>& keys) {
                       if (HoldsKey(keys, notice_exit.key)) throw ProgramExit{notice_exit.exit_code, ""};
                     }}),
          speaker_(control),
          files_(&control),
          devices_{display_, keyboard_, speaker_, clock_, files_} {}

    Devices& devices() override { return devices_; }
    // The console first, as it was found; only then the message, on the user's own buffer.
    void Leave() override { display_.Leave(); }

   private:
    ConsoleDisplay display_;
    ConsoleKeyboard keyboard_;
    BeepSpeaker speaker_;
    PerformanceClock clock_;
    WindowsFileSystem files_;
    Devices devices_;
  };

  HANDLE input_;
  HANDLE output_;
  std::optional<ConsoleBreak> control_;
};

}  // namespace

int RunProgram(const char* program, const std::function<int(Devices&)>& body, const SizeNoticeExit& notice_exit) {
  ConsoleHost host;
  return RunOnHost(host, program, body, notice_exit);
}

CommandLine ReadProgramCommandLine(ProgramSpec (*program)(), int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  if (args.empty()) return {};
  CommandLine line;
  {
    StandardText text;
    line = ReadCommandLine(program(), args, UserLanguage(), text.out(), text.err());
  }
  if (line.exit_code) HoldOurOwnConsole(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
  return line;
}

int RefuseProgramStart(std::string_view program, std::string_view message) {
  {
    StandardText text;
    text.err() << program << ": " << message << "\n";
  }
  HoldOurOwnConsole(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
  return kExitWrongUsage;
}

int RunTextProgram(int argc, char** argv, const std::function<int(const TextProgram& program)>& body) {
  WindowsFileSystem files;
  int code = 0;
  {
    StandardText text;
    code = body({ProgramArguments(argc, argv), files, text.out(), text.err()});
  }
  // Started by a double click, tstcheck's report stays until it has been read.
  HoldOurOwnConsole(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
  return code;
}

}  // namespace kit
