#pragma once
// A test file's name as the screens show it and as error messages print it.

#include <string>
#include <string_view>

namespace kit {

/// The name in code page 866 for the screen: UTF-8 converted, bytes that are no character of it and control
/// codes shown as '?'.
std::string FileNameForScreen(std::string_view name);

/// The name as UTF-8 for a message on standard error: its real characters, but control codes (C0, DEL, C1) and
/// bytes that are no part of UTF-8 as \xNN, so no byte of it can act as a terminal control code.
std::string FileNameForMessage(std::string_view name);

}  // namespace kit
