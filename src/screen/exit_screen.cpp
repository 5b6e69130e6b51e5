#include "screen/exit_screen.h"

#include <string>

#include "base/cp866.h"

namespace kit {

std::string_view CreditText() { return "Классный комплект тестирования: тест, баллы, оценка."_cp; }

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
  console.WriteText(kVersionText);
  console.WriteText(" ");
  console.WriteLine(CreditText());
}

}  // namespace kit
