#include "screen/status_line.h"

namespace kit {

void ClearStatusLine(Console& console, int line) {
  if (line != 0 && line != 1) return;
  const int row = line == 0 ? kScreenRows : 1;
  console.SetWindow(1, row, kScreenColumns, row);
  console.SetBackColor(7);
  console.ClearWindow();
}

}  // namespace kit
