#pragma once
// tester from start-up to the exit screen, on whatever devices the console has.

#include "widgets/tester_state.h"

namespace kit {

/// The whole run of tester: title screen, the catalog and test cycle, shutdown; returns the exit code.
int RunTester(TesterState& state);

}  // namespace kit
