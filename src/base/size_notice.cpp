#include "base/size_notice.h"

namespace kit {

std::vector<std::string> SizeNoticeLines(int columns, int rows, const std::string& exit_hint) {
  std::vector<std::string> lines = {"Нужно 80×25, сейчас " + std::to_string(columns) + "×" + std::to_string(rows) +
                                    ". Увеличьте окно."};
  if (!exit_hint.empty()) lines.push_back(exit_hint);
  return lines;
}

}  // namespace kit
