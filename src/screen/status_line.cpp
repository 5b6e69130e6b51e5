#include "screen/status_line.h"

namespace kit {

void ClearStatusLine(Console& console, StatusRow line) {
  if (line != StatusRow::kBottom && line != StatusRow::kTop) return;
  const int row = line == StatusRow::kBottom ? kScreenRows : 1;
  console.SetWindow(1, row, kScreenColumns, row);
  console.SetBackColor(7);
  console.ClearWindow();
}

}  // namespace kit
