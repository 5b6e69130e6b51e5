#include "widgets/pop_up.h"

#include <vector>

#include "widgets/key_hints.h"

namespace kit {

void ShowPopUp(Console& console, Rect rect, std::string_view bottom_text, const std::function<void()>& draw) {
  std::vector<uint8_t> saved = NewRegionBuffer(rect);
  SaveRegion(console, rect, saved);
  draw();
  ShowBottomText(console, bottom_text);
  console.WaitAnyKey();
  RestoreRegion(console, rect, saved);
}

bool AskOverScreen(TesterState& state, ConfirmKind kind) {
  SaveRegion(state.console, kDialogRect, state.DialogSave);
  ConfirmDialog(state, kind);
  if (IsYes(state.LastKey)) return true;
  RestoreRegion(state.console, kDialogRect, state.DialogSave);
  return false;
}

}  // namespace kit
