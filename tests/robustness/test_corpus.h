#pragma once
// A folder of generated test files, valid and broken, for the random runs of tester.

#include <cstdint>

#include "harness/temp_dir.h"

namespace kit::robust {

/// Writes the fixed set of good and broken test files and a few random ones drawn from `seed` into `dir`;
/// returns how many files were written.
int WriteCorpus(const e2e::TempDir& dir, uint64_t seed);

}  // namespace kit::robust
