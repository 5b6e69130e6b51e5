// tester: the pupil's program.

#include <iostream>
#include <string>

#include "base/command_line.h"
#include "devices/program_main.h"
#include "screen/console.h"
#include "shell/tester_program.h"

namespace {

kit::ProgramSpec TesterSpec() {
  kit::ProgramSpec spec;
  spec.name = "tester";
  spec.help_russian =
      "Использование: tester\n"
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
      "  --help      эта справка\n"
      "  --version   номер версии\n"
      "\n"
      "Подробнее: man tester; проверка тестов: tstcheck.\n";
  spec.help_english =
      "Usage: tester\n"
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
      "  --help      this help\n"
      "  --version   the version\n"
      "\n"
      "More: man tester; checking tests: tstcheck.\n";
  return spec;
}

}  // namespace

int main(int argc, char** argv) {
  const kit::CommandLine line = kit::ReadCommandLine(TesterSpec(), kit::ProgramArguments(argc, argv),
                                                     kit::LanguageFromEnvironment(), std::cout, std::cerr);
  if (line.exit_code) return *line.exit_code;
  // Alt+X leaves tester at the size notice too, at once: the exit question could not be seen there.
  return kit::RunProgram("tester",
                         [](kit::Devices& devices) {
                           kit::VideoMemory video;
                           kit::Console console(video, devices);
                           kit::TesterState state(console);
                           return kit::RunTester(state);
                         },
                         {std::string("\0\x2d", 2), 0, "Alt+X — выход из программы."});
}
