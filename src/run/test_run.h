#pragma once
// The test run: the questions, the answers, the results.

#include "widgets/tester_state.h"

namespace kit {

/// Runs the chosen test; returns with LastKey '1' for another test, or a Yes value to end the program.
void RunTest(TesterState& state);

}  // namespace kit
