// The entry of a program that only writes lines of text, on a POSIX system: its streams are the standard ones.

#include <iostream>
#include <string>
#include <vector>

#include "devices/program_main.h"
#include "posix/posix_file_system.h"

namespace kit {

int RunTextProgram(int argc, char** argv, const std::function<int(const TextProgram& program)>& body) {
  PosixFileSystem files;
  const int code = body({ProgramArguments(argc, argv), files, std::cout, std::cerr});
  std::cout.flush();
  return code;
}

}  // namespace kit
