#pragma once
// The tunes that announce a final score.

#include <cstdint>

#include "screen/console.h"

namespace kit {

/// Plays the high tune for a score of 3 or more, the low tune below that; blocks while it plays.
void PlayScoreTune(Console& console, int16_t score);

}  // namespace kit
