#pragma once
// Finding one key among the key bytes a keyboard delivered.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

/// True when `keys` (as a keyboard gives them: a code, or 0 and then a scan code) hold the key `wanted` (its
/// bytes in the same form). The scan code of an extended key is never taken for a key of its own.
bool HoldsKey(const std::vector<uint8_t>& keys, std::string_view wanted);

}  // namespace kit
