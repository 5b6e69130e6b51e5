#pragma once
// Writing to the terminal: all of it, or a clear failure.

#include <string_view>

namespace kit {

/// Writes all of `bytes` to `fd`, waiting while the terminal is busy; false when the terminal refuses or is gone.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kit
