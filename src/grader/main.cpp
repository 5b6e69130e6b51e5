// grader: the mark calculator.

#include <string>

#include "base/command_line.h"
#include "base/program_exit.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "grader/grader_program.h"
#include "screen/console.h"

namespace {

kit::ProgramSpec GraderSpec() {
  kit::ProgramSpec spec;
  spec.name = "grader";
  spec.help_russian =
      "Использование: grader\n"
      "\n"
      "Калькулятор школьной оценки: введите общее число вопросов теста T и число\n"
      "набранных баллов N, и программа поставит оценку от 2 до 5 (границы — 50 %, 66 %\n"
      "и 90 % от T). Если вопросы дают больше одного балла, T — наибольший балл теста\n"
      "(его показывает tstcheck): за 3 балла из 5 в тесте из трёх вопросов — оценка 3.\n"
      "Нужен терминал не меньше 80×25; Ctrl+C заканчивает работу.\n"
      "\n"
      "Ключи:\n"
      "  --help      эта справка\n"
      "  --version   номер версии\n"
      "\n"
      "Подробнее: " +
      kit::MoreAboutProgram("grader") + ".\n";
  spec.help_english =
      "Usage: grader\n"
      "\n"
      "The school mark calculator: type the number of questions of the test T and the points\n"
      "scored N, and it gives the mark from 2 to 5 (the thresholds are 50 %, 66 % and 90 % of\n"
      "T). When questions give more than one point, T is the test's highest score (tstcheck\n"
      "shows it): 3 points of 5 in a test of three questions earn a 3.\n"
      "The screens are in Russian; the terminal must be at least 80x25; Ctrl+C ends it.\n"
      "\n"
      "Options:\n"
      "  --help      this help\n"
      "  --version   the version\n"
      "\n"
      "More: " +
      kit::MoreAboutProgram("grader") + ".\n";
  return spec;
}

}  // namespace

int main(int argc, char** argv) {
  const kit::CommandLine line = kit::ReadProgramCommandLine(GraderSpec, argc, argv);
  if (line.exit_code) return *line.exit_code;
  return kit::RunProgram("grader",
                         [](kit::Devices& devices) {
                           kit::VideoMemory video;
                           kit::Console console(video, devices);
                           return kit::RunGrader(console);
                         },
                         {"\x03", kit::kExitBreak, "Ctrl+C — выход из программы."});
}
