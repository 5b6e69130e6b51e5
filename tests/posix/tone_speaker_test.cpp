#include "posix/tone_speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

// One step of what a screen asks of the speaker: a tone of `hz`, or (hz 0) silence.
struct Step {
  int hz;
};

TEST(ToneSpeakerTest, WithoutASoundCardEachToneRingsTheBellOnce) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int rings;
  };
  const std::vector<Case> cases = {
      {"the high tune: five notes", {{1000}, {1500}, {2000}, {2500}, {2000}, {0}}, 5},
      {"the low tune: six notes", {{2000}, {1500}, {2000}, {1500}, {2000}, {1500}, {0}}, 6},
      {"the time-up sound", {{225}, {0}}, 1},
      {"two beeps", {{350}, {0}, {350}, {0}}, 2},
      {"silence alone", {{0}, {0}}, 0},
  };
  SignalWatch signals;
  for (const Case& c : cases) {
    int rings = 0;
    ToneSpeaker speaker(
        signals, [&] { ++rings; }, SoundUse::kBellOnly);
    for (const Step& step : c.steps) {
      if (step.hz > 0) {
        speaker.ToneOn(step.hz);
        speaker.Pause(1);
      } else {
        speaker.ToneOff();
      }
    }
    EXPECT_EQ(rings, c.rings) << c.name;
    EXPECT_FALSE(speaker.HasSoundCard()) << c.name;
  }
}

}  // namespace
}  // namespace kit
