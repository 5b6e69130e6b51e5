#pragma once
// The beep of a text field that cannot take a key: full, or empty where Enter wants text.

#include "screen/console.h"

namespace kit {

/// The field's short low beep (350 Hz, 150 ms); blocks while it sounds.
void FieldBeep(Console& console);

}  // namespace kit
