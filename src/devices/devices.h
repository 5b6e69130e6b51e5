#pragma once
// The devices of the stand-in PC, handed to a console together.

#include "devices/clock.h"
#include "devices/display.h"
#include "devices/file_system.h"
#include "devices/keyboard.h"
#include "devices/speaker.h"

namespace kit {

/// The devices a console drives: the real ones in the programs, test ones in the tests.
struct Devices {
  Display& display;    ///< where the cells are shown
  Keyboard& keyboard;  ///< where key bytes come from
  Speaker& speaker;    ///< tones and pauses
  Clock& clock;        ///< the tick counter
  FileSystem& files;   ///< the test files, the result file
};

}  // namespace kit
