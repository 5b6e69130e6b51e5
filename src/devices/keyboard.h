#pragma once
// The keyboard of the stand-in PC.

#include <cstdint>

namespace kit {

/// Delivers key bytes as the PC did: a code page 866 code, or 0 and then a scan code.
struct Keyboard {
  virtual ~Keyboard() = default;
  /// Blocks until the next key byte is there and returns it.
  virtual uint8_t ReadKeyByte() = 0;
};

}  // namespace kit
