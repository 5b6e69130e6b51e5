#pragma once
// The catalog screen: finds the tests of the current directory and lets the pupil choose one.

#include "widgets/tester_state.h"

namespace kit {

/// Lists the tests; returns with LastKey 13 and SelectedTest set when one was chosen, or a Yes value to end.
void SelectTest(TesterState& state);

}  // namespace kit
