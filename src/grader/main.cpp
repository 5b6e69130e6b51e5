// grader: the mark calculator.

#include "base/program_exit.h"
#include "grader/grader_program.h"
#include "platform/program_main.h"
#include "screen/console.h"

int main() {
  return kit::RunProgram("grader",
                         [](kit::Devices& devices) {
                           kit::VideoMemory video;
                           kit::Console console(video, devices);
                           return kit::RunGrader(console);
                         },
                         {"\x03", kit::kExitBreak, "Ctrl+C — выход из программы."});
}
