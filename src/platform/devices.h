#pragma once
// The four devices of the stand-in PC, handed to a console together.

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace kit {

/// The devices a console drives: the real ones in the programs, test ones in the tests.
struct Devices {
  Display& display;    ///< where the cells are shown
  Keyboard& keyboard;  ///< where key bytes come from
  Speaker& speaker;    ///< tones and pauses
  Clock& clock;        ///< the tick counter
};

}  // namespace kit
