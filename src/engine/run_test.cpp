#include "engine/run_test.h"

namespace kit {

// Placeholder until the test run lands.
void RunTest(TesterState& state) { state.LastKey = 0xA4; }

}  // namespace kit
