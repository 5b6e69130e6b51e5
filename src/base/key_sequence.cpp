#include "base/key_sequence.h"

#include <algorithm>

namespace kit {

bool HoldsKey(const std::vector<uint8_t>& keys, std::string_view wanted) {
  if (wanted.empty()) return false;
  for (size_t i = 0; i < keys.size(); i += keys[i] == 0 ? 2 : 1) {
    if (keys.size() - i >= wanted.size() &&
        std::equal(wanted.begin(), wanted.end(), keys.begin() + static_cast<std::ptrdiff_t>(i),
                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
      return true;
    }
  }
  return false;
}

}  // namespace kit
