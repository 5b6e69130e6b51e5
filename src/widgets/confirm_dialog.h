#pragma once
// The yes/no dialog that asks before the program is left or a test abandoned.

#include "widgets/tester_state.h"

namespace kit {

/// Dialog kinds.
enum ConfirmKind : int {
  kConfirmExit = 1,       ///< "leave the program?"
  kConfirmOtherTest = 2,  ///< "start another test?"
};

/// Asks the question of `kind` and leaves the answer in state.LastKey (IsYes tells Yes). The caller saves
/// kDialogRect in state.DialogSave before and restores it after a No.
void ConfirmDialog(TesterState& state, int kind);

}  // namespace kit
