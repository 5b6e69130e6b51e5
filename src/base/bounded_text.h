#pragma once
// Texts with a fixed maximum length: appending beyond it drops the excess.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

/// Appends `tail` to `text`, keeping at most `max_length` characters in all.
inline void AppendBounded(std::string& text, std::string_view tail, std::size_t max_length) {
  if (text.size() >= max_length) return;
  text.append(tail.substr(0, max_length - text.size()));
}

/// Appends one character to `text` unless it already holds `max_length`.
inline void AppendBounded(std::string& text, char ch, std::size_t max_length) {
  if (text.size() < max_length) text += ch;
}

}  // namespace kit
