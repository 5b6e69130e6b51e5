#pragma once
// The yes/no dialog that asks before the program is left or a test abandoned.

#include "widgets/tester_state.h"

namespace kit {

/// Dialog kinds.
enum class ConfirmKind : int {
  kExit = 1,       ///< "leave the program?"
  kOtherTest = 2,  ///< "start another test?"
};

/// Asks the question of `kind` and leaves the answer in state.LastKey (IsYes tells Yes). The caller saves
/// kDialogRect in state.DialogSave before and restores it after a No.
void ConfirmDialog(TesterState& state, ConfirmKind kind);

}  // namespace kit
