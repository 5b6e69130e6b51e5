#include "testfile/line_kind.h"

namespace kit {

std::string_view LineRest(std::string_view line) { return line.empty() ? line : line.substr(1); }

}  // namespace kit
