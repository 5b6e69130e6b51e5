#pragma once
// The index scan of the chosen test, before its run.

#include "widgets/tester_state.h"

namespace kit {

/// Reads the chosen test once and fills state.Index; a file that cannot be opened or read ends the program.
void ScanTest(TesterState& state);

}  // namespace kit
