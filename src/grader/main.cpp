// grader: the mark calculator.

#include "grader/grader_program.h"
#include "devices/program_main.h"
#include "screen/console.h"

int main() {
  return kit::RunProgram("grader", [](kit::Devices& devices) {
    kit::VideoMemory video;
    kit::Console console(video, devices);
    return kit::RunGrader(console);
  });
}
