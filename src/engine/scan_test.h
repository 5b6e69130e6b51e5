#pragma once
// The index scan of the chosen test.

#include "shell/tester_state.h"

namespace kit {

/// Reads the chosen test once and fills state.Index.
void ScanTest(TesterState& state);

}  // namespace kit
