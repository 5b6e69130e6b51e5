#include "testfile/test_description.h"

#include "testfile/line_kind.h"

namespace kit {

std::optional<std::string> ReadTestDescription(TestFileReader& reader) {
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    if (KindOfLine(line) == LineKind::kDescription) return std::string(LineRest(line));
  }
  return std::nullopt;
}

}  // namespace kit
