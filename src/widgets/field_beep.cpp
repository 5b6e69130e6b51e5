#include "widgets/field_beep.h"

namespace kit {

void FieldBeep(Console& console) {
  console.ToneOn(350);
  console.PauseMs(150);
  console.ToneOff();
}

}  // namespace kit
