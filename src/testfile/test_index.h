#pragma once
// The index of a test: where its questions and commentary blocks lie, found by one scan of the file.

#include <array>
#include <cstdint>

namespace kit {

/// Where the chosen test's questions and commentary blocks lie, and its time limit.
struct TestIndex {
  int16_t QuestionCount = 0;                   ///< questions in the file
  std::array<int16_t, 201> QuestionLines{};    ///< 1..200: each question's line, then the last End line
  int32_t TimeLimitTicks = 0;                  ///< minutes x 1091; 0 or less: no limit
  int16_t CommentCount = 0;                    ///< commentary blocks
  std::array<int16_t, 26> CommentThreshold{};  ///< 0..25: entry 0 is the lower bound of block 1, always 0
  std::array<int16_t, 26> CommentFirstLine{};  ///< 1..25: first text line of each block
  std::array<int16_t, 26> CommentLastLine{};   ///< 1..25: last text line of each block
};

}  // namespace kit
