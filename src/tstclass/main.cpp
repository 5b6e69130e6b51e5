// tstclass: the teacher's live view of a class at work.

#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/cp866.h"
#include "base/program_exit.h"
#include "base/shown_text.h"
#include "devices/folder_watch.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "settings/class_settings.h"
#include "tstclass/class_screen.h"

namespace {

kit::ProgramSpec TstclassSpec() {
  kit::ProgramSpec spec;
  spec.name = "tstclass";
  spec.help_russian =
      "Использование: tstclass [ПАПКА]\n"
      "\n"
      "Класс за работой, для учителя: строка на каждый сеанс tester — ученик, тест,\n"
      "вопрос из скольких, оставшееся время, в конце балл и оценка; кто отвечает,\n"
      "закончил, вышел или потерял связь. Обновляется сам, не реже раза в секунду.\n"
      "ПАПКА — папка класса (её tester.ini называет папку состояния, live_status)\n"
      "или сама папка состояния; без неё — текущая папка. На сервере класса:\n"
      "sudo tstclass /srv/tester/КЛАСС/tests\n"
      "\n"
      "Клавиши: стрелки, PgUp, PgDn, Home, End — по списку; F1 — помощь; Alt+X — выход.\n"
      "\n"
      "Ключи:\n"
      "  --help     эта справка\n"
      "  --version  номер версии\n";
  spec.help_english =
      "Usage: tstclass [FOLDER]\n"
      "\n"
      "The teacher's live view of a class at work: a row for each tester session, with\n"
      "the pupil, the test, the question reached out of how many, the time left, and at\n"
      "the end the score and the mark; who is answering, finished, left or lost. It\n"
      "updates itself within a second. FOLDER is the class folder (whose tester.ini names\n"
      "the live-status folder, live_status) or the live-status folder itself; the\n"
      "current folder by default. On a class server: sudo tstclass /srv/tester/CLASS/tests\n"
      "The screens are in Russian.\n"
      "\n"
      "Keys: arrows, PgUp, PgDn, Home, End move; F1 help; Alt+X leave.\n"
      "\n"
      "Options:\n"
      "  --help     this help\n"
      "  --version  the version\n";
  spec.takes_operands = true;
  return spec;
}

}  // namespace

int main(int argc, char** argv) {
  const kit::Language language = kit::UserLanguage();
  const bool russian = language == kit::Language::kRussian;
  const kit::CommandLine line = kit::ReadProgramCommandLine(TstclassSpec, argc, argv);
  if (line.exit_code) return *line.exit_code;
  if (line.operands.size() > 1) {
    return kit::RefuseProgramStart("tstclass", russian ? "нужна одна папка; справка: tstclass --help"
                                                       : "one folder at most; help: tstclass --help");
  }
  const std::string folder = line.operands.empty() ? "." : line.operands.front();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return kit::RefuseProgramStart("tstclass",
                                   kit::ShownText(folder) + (russian ? ": нет такой папки" : ": no such folder"));
  }
  return kit::RunProgram("tstclass",
                         [&folder](kit::Devices& devices) {
                           kit::VideoMemory video;
                           kit::Console console(video, devices);
                           kit::ClassSource source;
                           // The class folder's settings name the live-status folder, relative to it.
                           const kit::SettingsRead settings = kit::ReadClassSettings(
                               devices.files, folder + "/" + std::string(kit::kSettingsFileName));
                           source.folder = folder;
                           if (settings.settings.live_status) {
                             const std::filesystem::path named(*settings.settings.live_status);
                             source.folder = named.is_absolute() ? named.string() : folder + "/" + named.string();
                           }
                           source.title = kit::Utf8ToCp866(kit::ShownText(folder));
                           source.computer = kit::ShownText(kit::ComputerName());
                           source.running = kit::ProcessIsRunning;
                           source.watch = kit::WatchFolder(source.folder);
                           return kit::RunClassView(console, source);
                         },
                         {std::string("\0\x2d", 2), 0, "Alt+X — выход из программы."});
}
