#pragma once
// Console input records in the terms of the PC keyboard.

#include "windows/windows_api.h"

#include <cstdint>
#include <vector>

namespace kit {

/// Appends the PC key bytes of one console key event to `keys`: a code page 866 code for a character key, 0 and
/// a scan code for an extended key or Alt+letter (on either layout), nothing for a release or a lone modifier.
/// A held-down key repeats as often as the event counts.
void AppendKeyBytes(const KEY_EVENT_RECORD& event, std::vector<uint8_t>& keys);

}  // namespace kit
