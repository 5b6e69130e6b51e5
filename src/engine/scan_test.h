#pragma once
// The index scan of the chosen test.

#include "engine/test_file_reader.h"
#include "shell/tester_state.h"

namespace kit {

/// Reads the chosen test once and fills state.Index; a file that cannot be opened ends the program.
void ScanTest(TesterState& state);

/// Reads every line of `reader` and fills `index` from scratch.
void ScanIndex(TestFileReader& reader, TestIndex& index);

}  // namespace kit
