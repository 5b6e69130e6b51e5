#pragma once
// The result file "rezult.txt": one line with the final score.

#include <cstdint>
#include <string>

#include "devices/file_system.h"

namespace kit {

/// The name of the result file, in the current directory.
inline constexpr const char* kResultFileName = "rezult.txt";

/// The file's bytes for `score`: "Ваш итоговый балл=" and the score in decimal, CR LF, in code page 866.
std::string ResultFileText(int16_t score);

/// Replaces "rezult.txt" in the current directory through `files`, as a whole. False when it could not be
/// written; the old file is then left as it was.
bool WriteResultFile(FileSystem& files, int16_t score);

}  // namespace kit
