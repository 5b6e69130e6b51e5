#pragma once
// The directory search for test files.

#include <string>
#include <vector>

namespace kit {

/// Most test files a search delivers.
inline constexpr size_t kMaxFoundTestFiles = 50;

/// The test files of `directory`: regular files (links followed) that can be opened for reading, whose name
/// ends in ".tst" in any letter case and does not start with "."; sorted by their bytes, at most 50. Names
/// are the entries' real bytes, whole.
std::vector<std::string> FindTestFiles(const std::string& directory);

}  // namespace kit
