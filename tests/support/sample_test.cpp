#include "support/sample_test.h"

#include "base/cp866.h"

namespace kit::sample {

const std::vector<std::string>& CapitalsLines() {
  static const std::vector<std::string> lines = {
      "~Столицы Европы",
      "t5",
      "#Какой город является столицей Франции?",
      "!Лион",
      "@0",
      "!Париж",
      "@2",
      "!Марсель",
      "@0",
      "-",
      "#Напишите название столицы Италии.",
      "?Рим",
      "@3",
      "-",
      "^2",
      "Повторите эту тему.",
      "^5",
      "Отлично!",
      "-",
  };
  return lines;
}

std::string CapitalsCp866(bool commentary) {
  const std::vector<std::string>& lines = CapitalsLines();
  const size_t count = commentary ? lines.size() : lines.size() - 5;
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += Utf8ToCp866(lines[i]) + "\r\n";
  return bytes;
}

}  // namespace kit::sample
