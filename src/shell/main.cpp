// tester: the pupil's program.

#include "devices/program_main.h"
#include "screen/console.h"
#include "shell/tester_program.h"

int main() {
  return kit::RunProgram("tester", [](kit::Devices& devices) {
    kit::VideoMemory video;
    kit::Console console(video, devices);
    kit::TesterState state(console);
    return kit::RunTester(state);
  });
}
