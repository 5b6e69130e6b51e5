#include "base/size_notice.h"

namespace kit {

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  return {"Окно терминала мало для программы.",
          "Нужно 80×25, сейчас " + std::to_string(columns) + "×" + std::to_string(rows) + ".", "Увеличьте окно."};
}

}  // namespace kit
