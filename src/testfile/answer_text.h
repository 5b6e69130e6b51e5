#pragma once
// What a typed answer may hold: the answer field's characters and its length.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

/// Most characters of a typed answer.
inline constexpr size_t kMaxTypedAnswer = 24;

/// True for the characters the answer field takes: digits, Latin letters, Cyrillic letters but Ё and ё.
bool IsAnswerCharacter(uint8_t key);

/// True when the answer field can take `answer` (code page 866) as a whole: short enough, and only its characters.
bool AnswerCanBeTyped(std::string_view answer);

}  // namespace kit
