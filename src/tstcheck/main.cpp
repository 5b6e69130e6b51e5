// tstcheck: the teacher's checker of test files.

#include <iostream>
#include <string>
#include <vector>

#include "tstcheck/tstcheck_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = kit::RunTstcheck(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
