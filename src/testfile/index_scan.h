#pragma once
// The index scan of the chosen test.

#include "testfile/test_file_reader.h"
#include "testfile/test_index.h"

namespace kit {

/// Reads every line of `reader` and fills `index` from scratch.
void ScanIndex(TestFileReader& reader, TestIndex& index);

}  // namespace kit
