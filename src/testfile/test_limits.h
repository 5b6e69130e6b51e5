#pragma once
// The limits of a test file that its readers keep, and the scale of its time limit.

#include <cstdint>

namespace kit {

/// Most questions a test has; the index keeps one more entry, the end line after the last.
inline constexpr int kMaxQuestions = 199;
/// Most commentary blocks a test has.
inline constexpr int kMaxCommentBlocks = 25;
/// Most option or accepted-answer lines one question keeps; further ones are ignored.
inline constexpr int kMaxOptions = 20;
/// Timer ticks a minute of the time limit counts.
inline constexpr int32_t kTicksPerMinute = 1091;
/// Most laid-out commentary lines shown centred; a longer commentary pages.
inline constexpr int kMaxCentredCommentLines = 13;

}  // namespace kit
