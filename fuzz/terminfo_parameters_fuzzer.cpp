// A terminfo string comes from an entry anyone may put in ~/.terminfo or $TERMINFO: filling in any bytes, with any
// parameters, must stay inside them and end. The first eight bytes are the two parameters, the rest the format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "posix/terminfo_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int parameters[2] = {0, 0};
  const size_t taken = size < sizeof parameters ? size : sizeof parameters;
  std::memcpy(parameters, data, taken);
  const std::string_view format(reinterpret_cast<const char*>(data) + taken, size - taken);
  const std::string filled = kit::FillTerminfoParameters(format, parameters[0], parameters[1]);
  return filled.size() > (size + 1) * 20000 ? -1 : 0;  // keeps the call from being optimised away
}
