#pragma once
// The time limit of a run: a deadline on the tick counter, tested at fixed points between key reads.

#include "run/run_state.h"

namespace kit {

/// Sets the deadline when the test has a time limit; the clock counts from this call.
void StartClock(RunState& run);

/// True when the test has a time limit and the tick counter has passed the deadline.
bool TimeIsUp(RunState& run);

}  // namespace kit
