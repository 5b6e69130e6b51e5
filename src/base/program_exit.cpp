#include "base/program_exit.h"

namespace kit {

void RaiseRuntimeError(int number, const std::string& what) {
  throw ProgramExit{number, "ошибка " + std::to_string(number) + ": " + what};
}

}  // namespace kit
