// tester: the pupil's program.

#include <string>
#include <string_view>

#include "base/command_line.h"
#include "base/program_exit.h"
#include "base/shown_text.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "journal/attempt_id.h"
#include "journal/journal_file_check.h"
#include "screen/console.h"
#include "settings/class_settings.h"
#include "settings/settings_notice.h"
#include "shell/tester_program.h"
#include "testfile/test_file_list.h"
#include "widgets/live_publishing.h"

namespace {

kit::ProgramSpec TesterSpec() {
  kit::ProgramSpec spec;
  spec.name = "tester";
  spec.help_russian =
      "Использование: tester [--journal ФАЙЛ] [--class-server]\n"
      "\n"
      "Программа тестирования для ученика. Запускайте её в папке с тестами (файлы *.tst):\n"
      "она покажет список тестов, проведёт выбранный тест и покажет результат; итоговый\n"
      "балл теста без комментариев записывается в файл rezult.txt в той же папке.\n"
      "Нужен терминал не меньше 80×25.\n"
      "\n"
      "Клавиши: Enter — дальше; стрелки, PgUp, PgDn, цифры — выбор; F1 — помощь;\n"
      "Alt+F — имя файла теста; Alt+N — другой тест; Alt+X — выход.\n"
      "\n"
      "Ключи:\n"
      "  --journal ФАЙЛ  вести классный журнал: спросить имя ученика и дописывать в ФАЙЛ\n"
      "                 (CSV) строку о каждой попытке\n"
      "  --class-server  сеанс сервера класса (его запускает вход по SSH): журнал\n"
      "                 ведётся всегда (journal.csv, если tester.ini не называет другой),\n"
      "                 результат пишется в файл ученика «rezult - ИМЯ.txt»\n"
      "  --help         эта справка\n"
      "  --version      номер версии\n"
      "\n"
      "Подробнее: " +
      kit::MoreAboutProgram("tester") + "; проверка тестов: tstcheck.\n";
  spec.help_english =
      "Usage: tester [--journal FILE] [--class-server]\n"
      "\n"
      "The pupil's testing program. Start it in the folder that holds the tests (*.tst files):\n"
      "it lists them, runs the chosen test and shows the result; the final score of a test\n"
      "without commentary is written to rezult.txt in the same folder. The screens are in\n"
      "Russian; the terminal must be at least 80x25.\n"
      "\n"
      "Keys: Enter goes on; arrows, PgUp, PgDn, digits choose; F1 help; Alt+F the test's\n"
      "file name; Alt+N another test; Alt+X leave.\n"
      "\n"
      "Options:\n"
      "  --journal FILE  keep the class journal: ask the pupil's name and add a row about\n"
      "                  each attempt to FILE (CSV)\n"
      "  --class-server  a session of a class server (an SSH login starts it): the journal\n"
      "                  is always kept (journal.csv unless tester.ini names another), the\n"
      "                  result goes to the pupil's own file \"rezult - NAME.txt\"\n"
      "  --help          this help\n"
      "  --version       the version\n"
      "\n"
      "More: " +
      kit::MoreAboutProgram("tester") + "; checking tests: tstcheck.\n";
  spec.options = {{"--journal", true}, {"--class-server", false}};
  return spec;
}

// The journal of a class server whose tester.ini names none, in the class's folder.
constexpr const char* kClassServerJournal = "journal.csv";

// One line on standard error and the exit code of a refused start.
int Refuse(kit::Language language, std::string_view russian, std::string_view english) {
  return kit::RefuseProgramStart("tester", language == kit::Language::kRussian ? russian : english);
}

}  // namespace

int main(int argc, char** argv) {
  const kit::CommandLine line = kit::ReadProgramCommandLine(TesterSpec, argc, argv);
  if (line.exit_code) return *line.exit_code;
  const kit::Language language = kit::UserLanguage();
  if (kit::RunsWithBorrowedRights()) {
    // Every file tester writes is named or placed by the user (the journal, the kept rows, rezult.txt in the
    // folder it starts in): with another user's rights it would write them as that user.
    return Refuse(language,
                  "программа не работает с правами другого пользователя или группы (set-user-ID, set-group-ID): "
                  "снимите их, chmod u-s,g-s",
                  "does not run with another user's or group's rights (set-user-ID, set-group-ID): remove them "
                  "with chmod u-s,g-s");
  }
  const std::optional<std::string> journal_option = line.Value("--journal");
  const bool class_server = line.Value("--class-server").has_value();
  if (journal_option && (journal_option->empty() || kit::HasTestExtension(*journal_option))) {
    return Refuse(language, "--journal: нужен файл журнала (CSV), а не пустое имя или файл теста",
                  "--journal: needs a journal file (CSV), not an empty name or a test file");
  }
  const std::string not_a_journal =
      "--journal: " + kit::ShownText(journal_option.value_or("")) +
      (language == kit::Language::kRussian ? " — не журнал: в файле нет заголовка журнала"
                                           : " is not a journal: the file lacks the journal's header");
  return kit::RunProgram(
      "tester",
      [&journal_option, &not_a_journal, class_server](kit::Devices& devices) {
        // Checked before the terminal shows anything: a row never goes into another file.
        if (journal_option && !kit::MayHoldTheJournal(devices.files, *journal_option)) {
          throw kit::ProgramExit{kit::kExitWrongUsage, not_a_journal};
        }
        kit::VideoMemory video;
        kit::Console console(video, devices);
        kit::TesterState state(console);
        // The class's settings beside the tests; an option on the command line wins.
        const kit::SettingsRead settings = kit::ReadClassSettings(devices.files, std::string(kit::kSettingsFileName));
        state.Settings = settings.settings;
        state.SettingsNotice = kit::SettingsNotice(settings);
        state.ClassServerSession = class_server;
        // A class server always keeps its journal: the pupils' rows are the point of it.
        state.Journal.path =
            journal_option.value_or(state.Settings.journal.value_or(class_server ? kClassServerJournal : ""));
        if (!journal_option && state.Settings.journal &&
            (kit::HasTestExtension(state.Journal.path) || !kit::MayHoldTheJournal(devices.files, state.Journal.path))) {
          // The settings' journal is no journal: no row goes into that file.
          state.Journal.path.clear();
          state.SettingsNotice = kit::JournalSettingNotice();
        }
        if (state.Journal.On()) {
          // Valid UTF-8 without control bytes, whatever the system's names hold.
          state.Journal.computer = kit::ShownText(kit::ComputerName());
          state.Journal.login = kit::ShownText(kit::LoginName());
        }
        if (state.Settings.live_status) {
          // One file per session, under a name no other session draws.
          state.LivePath = *state.Settings.live_status + "/" + kit::LiveRecordFileName(kit::NewAttemptId());
          state.Live.host = kit::ShownText(kit::ComputerName());
          state.Live.process = kit::ProcessId();
        }
        try {
          return kit::RunTester(state);
        } catch (const kit::ProgramExit&) {
          // The connection or the window lost, an error: the teacher sees the session broken off.
          kit::PublishEnd(state, kit::SessionPhase::kBroken);
          throw;
        }
      },
      {std::string("\0\x2d", 2), 0, "Alt+X — выход из программы."});
}
