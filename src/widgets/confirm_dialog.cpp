#include "widgets/confirm_dialog.h"

#include "base/cp866.h"
#include "base/key_codes.h"
#include "screen/frame.h"
#include "screen/status_line.h"

namespace kit {
namespace {

// Both buttons on window row 2; the selected one green with a white word, the other flat on red with a grey word.
void DrawButtons(Console& console, int selected) {
  struct Button {
    int column;
    std::string_view head, tail;
  };
  const Button buttons[2] = {{13, " Н"_cp, "ет "_cp}, {19, " Д"_cp, "а "_cp}};
  for (int i = 0; i < 2; ++i) {
    const bool chosen = selected == i + 1;
    console.MoveCursor(buttons[i].column, 2);
    console.SetBackColor(chosen ? 2 : 12);
    console.SetForeColor(14);
    console.WriteText(buttons[i].head);
    console.SetForeColor(chosen ? 15 : 7);
    console.WriteText(buttons[i].tail);
  }
}

}  // namespace

void ConfirmDialog(TesterState& state, ConfirmKind kind) {
  Console& console = state.console;
  state.RedrawFlag = 1;

  ClearStatusLine(console, StatusRow::kBottom);
  console.SetForeColor(0);
  console.WriteText(kind == ConfirmKind::kExit ? " Выход из программы"_cp : " Другой тест"_cp);

  DrawFrame(console, 23, 10, 59, 13, 15, 12, kShadowedFrame, "");
  if (kind == ConfirmKind::kExit) {
    console.MoveCursor(3, 1);
    console.WriteText("Закончить работу с программой ?"_cp);
  } else {
    console.MoveCursor(8, 1);
    console.WriteText("Начать другой тест ?"_cp);
  }
  DrawButtons(console, 1);

  console.ToneOn(200);
  console.PauseMs(150);
  console.ToneOff();

  int selected = 1;
  for (;;) {
    const uint8_t key = console.WaitKey();
    if (key == kKeyEnter) {
      if (selected == 2) state.LastKey = kKeyYes;
      return;
    }
    if (key == 0) {
      const uint8_t scan = console.WaitKey();
      if (scan == kScanLeft) {
        if (selected >= 1) --selected;
        if (selected == 0) selected = 2;
      } else if (scan == kScanRight) {
        if (selected <= 2) ++selected;
        if (selected == 3) selected = 1;
      }
    } else if (key == kKeyYes || key == 'l' || key == 'y' || key == kKeyNo || key == kKeyEsc) {
      state.LastKey = key;
      return;
    }
    DrawButtons(console, selected);
  }
}

}  // namespace kit
