#include "posix/tone_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/temp_dir.h"
#include "posix/square_wave.h"
#include "support/fake_sound_log.h"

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

#ifdef KIT_FAKE_SOUND_PROGRAM
// The speaker against the tests' stand-in for tester-sound (fake_sound_program.cpp), whose part is set in the
// environment the speaker hands on to it.
class SoundProgramTest : public testing::Test {
 protected:
  void SetUp() override { setenv(kFakeSoundLogVariable, log_.c_str(), 1); }
  void TearDown() override {
    unsetenv(kFakeSoundModeVariable);
    unsetenv(kFakeSoundLogVariable);
  }

  // A speaker on the stand-in playing `mode`, or on `program` when one is named.
  std::unique_ptr<ToneSpeaker> Speaker(const char* mode, const std::string& program = KIT_FAKE_SOUND_PROGRAM) {
    setenv(kFakeSoundModeVariable, mode, 1);
    return std::make_unique<ToneSpeaker>(
        signals_, [this] { ++rings_; }, SoundUse::kAlways, program);
  }
  FakeSoundLog Log() const { return ParseFakeSoundLog(e2e::ReadWholeFile(log_)); }

  // True when the speaker left no child behind: every sound program it started was reaped.
  static bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

  e2e::TempDir dir_;
  std::string log_ = (dir_.path() / "sound.log").string();
  SignalWatch signals_;
  int rings_ = 0;
};

// The number of times `samples` goes from low to high: the periods of a square wave.
int RisingEdges(const std::vector<int16_t>& samples) {
  int edges = 0;
  for (size_t i = 1; i < samples.size(); ++i) edges += samples[i - 1] <= 0 && samples[i] > 0;
  return edges;
}

TEST_F(SoundProgramTest, EachToneReachesTheSoundProgramAsTheSquareWaveOfItsPause) {
  struct Case {
    int hz;
    int ms;
    size_t samples;  // 44100 a second, a pause sent in blocks of 10 ms
  };
  const std::vector<Case> cases = {{1000, 25, 1102}, {440, 10, 441}, {2500, 1, 44}, {225, 333, 14685}};
  for (const Case& c : cases) {
    std::remove(log_.c_str());
    {
      auto speaker = Speaker("ready");
      speaker->ToneOn(c.hz);
      EXPECT_TRUE(speaker->HasSoundCard()) << c.hz;
      speaker->Pause(c.ms);
      speaker->ToneOff();
    }
    const FakeSoundLog log = Log();
    SquareWave expected_wave(kSoundSampleRate);
    expected_wave.SetFrequency(c.hz);
    std::vector<int16_t> expected;
    expected_wave.Fill(expected, static_cast<int>(c.samples));
    ASSERT_EQ(log.samples.size(), c.samples) << c.hz << " Hz for " << c.ms << " ms";
    EXPECT_EQ(log.samples, expected) << c.hz << " Hz for " << c.ms << " ms";
    EXPECT_NEAR(RisingEdges(log.samples), c.hz * c.ms / 1000, 1) << c.hz << " Hz for " << c.ms << " ms";
    EXPECT_TRUE(log.Has(FakeSoundEvent::kDrained)) << c.hz;
  }
  EXPECT_EQ(rings_, 0) << "the bell stays quiet while there is sound";
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(SoundProgramTest, AToneEndsOnlyOnceTheQueuePlayedOut) {
  auto speaker = Speaker("ready");
  speaker->ToneOn(440);
  speaker->Pause(20);
  speaker->ToneOff();
  // The stand-in takes a fifth of a second over the finish before it answers and notes the drain first.
  EXPECT_EQ(Log().entries.back().event, FakeSoundEvent::kDrained) << "the tone ended before the sound had";
  speaker->ToneOn(880);
  speaker->Pause(10);
  speaker->ToneOff();
  const FakeSoundLog log = Log();
  EXPECT_EQ(log.entries.back().event, FakeSoundEvent::kDrained);
  EXPECT_EQ(log.samples.size(), 3 * kSoundBlockSamples) << "the second tone went on through the same program";
  EXPECT_EQ(rings_, 0);
}

TEST_F(SoundProgramTest, WithoutWorkingSoundTheTonesRingTheBell) {
  struct Case {
    const char* name;
    const char* mode;
    std::string program;
    int rings;  // of the tune's three tones
  };
  const std::vector<Case> cases = {
      {"the program is missing", "ready", dir_.path() / "no-such-sound-program", 3},
      {"the program finds no sound", "no-sound", KIT_FAKE_SOUND_PROGRAM, 3},
      {"the program never answers", "silent", KIT_FAKE_SOUND_PROGRAM, 3},
      // It dies in the first tone: that tone's rest is slept, the two after it ring.
      {"the program dies in the middle of the tune", "dies:2", KIT_FAKE_SOUND_PROGRAM, 2},
  };
  for (const Case& c : cases) {
    rings_ = 0;
    {
      auto speaker = Speaker(c.mode, c.program);
      // Whatever happens to the program, no SIGPIPE reaches tester, for which it would be a request to end.
      EXPECT_NO_THROW({
        speaker->ToneOn(1000);
        speaker->Pause(100);
        speaker->ToneOn(1500);
        speaker->Pause(20);
        speaker->ToneOff();
        speaker->ToneOn(2000);
        speaker->Pause(10);
        speaker->ToneOff();
      }) << c.name;
      EXPECT_FALSE(speaker->HasSoundCard()) << c.name;
    }
    EXPECT_EQ(SignalWatch::TerminationSignal(), 0) << c.name;
    EXPECT_EQ(rings_, c.rings) << c.name;
    EXPECT_TRUE(NoChildLeft()) << c.name << ": the program was not reaped";
  }
}

TEST_F(SoundProgramTest, TheSoundProgramIsGivenItsSocketAndNothingElse) {
  // What tester may hold when the first tone plays: a descriptor without close-on-exec, an ignored signal, a
  // blocked one.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGUSR1, &ignore, &previous);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  {
    auto speaker = Speaker("ready");
    speaker->ToneOn(440);
  }
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
  sigaction(SIGUSR1, &previous, nullptr);
  close(stray);
  const FakeSoundLog log = Log();
  ASSERT_FALSE(log.entries.empty());
  ASSERT_EQ(log.entries.front().event, FakeSoundEvent::kStarted);
  EXPECT_EQ(log.entries.front().value, 0) << "kInheritedDescriptor 1, kInheritedIgnoredSignal 2, "
                                             "kInheritedBlockedSignal 4, kOutputNotNull 8";
}
#endif

}  // namespace
}  // namespace kit
