// tstcheck: the teacher's checker of test files.

#include <iostream>
#include <string>
#include <vector>

#include "devices/program_main.h"
#include "tstcheck/tstcheck_program.h"

int main(int argc, char** argv) {
  return kit::RunTextProgram(argc, argv, [](const std::vector<std::string>& args, kit::FileSystem& files) {
    const int code = kit::RunTstcheck(args, files, std::cout, std::cerr);
    std::cout.flush();
    return code;
  });
}
