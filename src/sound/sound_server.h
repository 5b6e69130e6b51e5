#pragma once
// The sound program's work: tester's requests read from the socket, checked, and played on a device.

#include "sound/sound_device.h"

namespace kit {

/// Why serving ended.
enum class SoundServeEnd {
  kClosed,        ///< tester closed the socket: the normal end
  kNoSound,       ///< the device did not open (and tester was told so)
  kRefused,       ///< a request that is not one (cut, unknown, too long), or the socket failed
  kDeviceFailed,  ///< the device failed while playing
};

/// Opens `device` and answers on `fd` whether it did, then plays the requests read from `fd` until it closes.
SoundServeEnd ServeSoundRequests(int fd, SoundDevice& device);

}  // namespace kit
