#include "base/program_exit.h"

#include <exception>
#include <new>

namespace kit {

void RaiseRuntimeError(int number, const std::string& what) {
  throw ProgramExit{number, "ошибка " + std::to_string(number) + ": " + what};
}

int CatchEveryEnd(const std::function<int()>& body, std::string& message) {
  try {
    return body();
  } catch (const ProgramExit& exit) {
    message = exit.message;
    return exit.code;
  } catch (const std::bad_alloc&) {
    message = "ошибка 8: не хватило памяти";
    return kErrorOutOfMemory;
  } catch (const std::exception& error) {
    message = std::string("ошибка 1: внутренняя ошибка: ") + error.what();
    return 1;
  } catch (...) {
    message = "ошибка 1: внутренняя ошибка";
    return 1;
  }
}

}  // namespace kit
