#pragma once
// Whole numbers typed on a line, for grader.

#include "screen/console.h"

namespace kit {

// ReadNumber and SkipLine land with grader.

}  // namespace kit
