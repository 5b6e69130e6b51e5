#pragma once
// Reads a CSV file back with a reader we did not write: Python's csv module, ";" between fields. (A namespace
// of its own: the end-to-end tests use gtest's testing:: from inside kit.)

#include <filesystem>
#include <string>
#include <vector>

namespace kit::csv_check {

/// The rows of the CSV file `path` as Python's csv module reads them (UTF-8, its byte order mark dropped,
/// ";" as the delimiter), each a list of UTF-8 fields. Fails the test when python3 cannot read the file.
std::vector<std::vector<std::string>> ReadCsvWithPython(const std::filesystem::path& path);

}  // namespace kit::csv_check
