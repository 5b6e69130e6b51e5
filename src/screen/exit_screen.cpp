#include "screen/exit_screen.h"

#include <string>

#include "platform/cp866.h"

namespace kit {

const char* CreditText() {
  static const std::string text(
      "Классный комплект тестирования: тест, баллы, оценка."_cp);
  return text.c_str();
}

void ShowExitScreen(Console& console) {
  const std::string bar(10, static_cast<char>(0xDB));
  const int colors[] = {15, 1, 4};
  for (int i = 0; i < 3; ++i) {
    console.SetForeColor(colors[i]);
    console.MoveCursor(8, 20 + i);
    console.WriteLine(bar);
  }
  console.SetForeColor(15);
  console.MoveCursor(1, 24);
  console.WriteLine(std::string(kVersionText) + " " + CreditText());
}

}  // namespace kit
