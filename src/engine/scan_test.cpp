#include "engine/scan_test.h"

namespace kit {

// Placeholder until the reader lands.
void ScanTest(TesterState& state) { state.Index = TestIndex{}; }

}  // namespace kit
