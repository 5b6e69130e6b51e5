#include "catalog/select_test.h"

namespace kit {

// Placeholder until the catalog lands: no tests, so the program ends.
void SelectTest(TesterState& state) { state.LastKey = 0xA4; }

}  // namespace kit
