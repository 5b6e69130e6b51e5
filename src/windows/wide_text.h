#pragma once
// UTF-8, the program's text at its edges, to and from the UTF-16 of the Windows calls.

#include <string>

namespace kit {

/// `utf8` as UTF-16 for a Windows call; empty for empty or broken text.
std::wstring WideFromUtf8(const std::string& utf8);

/// The zero-terminated UTF-16 text `wide` as UTF-8.
std::string Utf8FromWide(const wchar_t* wide);

}  // namespace kit
