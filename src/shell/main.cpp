// tester: the pupil's program.

#include <string>

#include "platform/program_main.h"
#include "screen/console.h"
#include "shell/tester_program.h"

int main() {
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
