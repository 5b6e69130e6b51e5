#pragma once
// grader: the mark calculator, from start-up to the black screen it leaves.

#include "screen/console.h"

namespace kit {

/// The whole run of grader on `console`: rules, T and N, the mark, the repeat question; returns the exit code.
int RunGrader(Console& console);

}  // namespace kit
