#pragma once
// A test's description: the line the catalog lists it by.

#include <optional>
#include <string>

#include "testfile/test_file_reader.h"

namespace kit {

/// The text of the first "~" line of `reader`'s file, without its marker; reading stops at that line. Nothing
/// when the file has none (or a read fails first: ReadFailed tells).
std::optional<std::string> ReadTestDescription(TestFileReader& reader);

}  // namespace kit
