// tstcheck: the teacher's checker of test files.

#include <iostream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "tstcheck/tstcheck_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  kit::PosixFileSystem files;
  const int code = kit::RunTstcheck(args, files, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
