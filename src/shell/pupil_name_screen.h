#pragma once
// The window that asks the pupil's name for the class journal, once per run of tester.

#include <string>

#include "widgets/tester_state.h"

namespace kit {

/// Most characters of a pupil's name.
inline constexpr size_t kMaxPupilName = 40;

/// True for the characters a name may hold: letters of both alphabets (Ё and ё too), a blank, a hyphen.
bool IsNameCharacter(uint8_t key);

/// Asks the pupil's name in a framed field until Enter is pressed on a name that is not blank, and puts it in
/// state.Journal.pupil (code page 866, without blanks at its ends). False when leaving the program was
/// confirmed with Alt+X instead.
bool AskPupilName(TesterState& state);

}  // namespace kit
