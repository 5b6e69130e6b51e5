#pragma once
// The two ways a screen of tester opens something over itself and gets its cells back afterwards.

#include <functional>
#include <string_view>

#include "screen/region.h"
#include "widgets/confirm_dialog.h"

namespace kit {

/// Saves `rect`, draws the pop-up with `draw`, writes `bottom_text` on row 25 in place of the hints, waits for
/// any key (an extended key taken whole) and puts the cells under `rect` back.
void ShowPopUp(Console& console, Rect rect, std::string_view bottom_text, const std::function<void()>& draw);

/// Saves the dialog's rectangle into state.DialogSave and asks the question of `kind`: true on Yes, with the
/// dialog left on screen; on No the cells under it are put back and false is returned.
bool AskOverScreen(TesterState& state, ConfirmKind kind);

}  // namespace kit
