#pragma once
// Adding an answer's points to the score.

#include <string_view>

#include "run/run_state.h"

namespace kit {

/// True when a typed answer equals an accepted one: Latin letters in any case, everything else as written.
bool TypedAnswerMatches(std::string_view typed, std::string_view accepted);

/// Adds the points of the answer just given: the highlighted option's, or for a typed answer that matches any
/// accepted answer the first accepted answer's points, once.
void ScoreAnswer(RunState& run);

}  // namespace kit
