#include "posix/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "base/program_exit.h"
#include "posix/tone_speaker.h"

namespace kit {
namespace {

// The keyboard reads a pipe here: poll and read behave as on a terminal.
class KeyboardFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void CloseTerminal() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int ReadEnd() const { return fds_[0]; }

  SignalWatch signals_;
  int fds_[2] = {-1, -1};
};

// Raises `signal_number` from another thread once the test is blocked (or about to be) in its wait.
std::thread RaiseSoon(int signal_number) {
  return std::thread([signal_number] {
    usleep(50000);
    raise(signal_number);
  });
}

TEST_F(KeyboardFixture, DeliversDecodedKeysOneByteAtATime) {
  TerminalKeyboard keyboard(ReadEnd(), signals_, {});
  Type("\x1b[Ax\xd0\xb4\r");
  const uint8_t expected[] = {0, 72, 'x', 0xA4, 13};
  for (uint8_t key : expected) EXPECT_EQ(keyboard.ReadKeyByte(), key);
}

TEST_F(KeyboardFixture, LoneEscapeComesAfterTheWait) {
  TerminalKeyboard keyboard(ReadEnd(), signals_, {});
  Type("\x1b");
  EXPECT_EQ(keyboard.ReadKeyByte(), 27);
  Type("\x1bx");
  EXPECT_EQ(keyboard.ReadKeyByte(), 0);
  EXPECT_EQ(keyboard.ReadKeyByte(), 45);
}

TEST_F(KeyboardFixture, ClosedTerminalEndsTheProgram) {
  TerminalKeyboard keyboard(ReadEnd(), signals_, {});
  Type("a");
  CloseTerminal();
  EXPECT_EQ(keyboard.ReadKeyByte(), 'a');
  try {
    keyboard.ReadKeyByte();
    FAIL() << "no end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, kErrorConsole);
  }
}

TEST_F(KeyboardFixture, TerminationSignalsEndTheWait) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SignalWatch signals;  // fresh flags for each signal
    TerminalKeyboard keyboard(ReadEnd(), signals, {});
    std::thread raiser = RaiseSoon(signal_number);
    try {
      keyboard.ReadKeyByte();
      ADD_FAILURE() << "no end on signal " << signal_number;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 128 + signal_number);
    }
    raiser.join();
  }
}

TEST_F(KeyboardFixture, ResizeRedrawsAndHeldKeysAreDropped) {
  int redraws = 0;
  bool held = true;
  std::vector<uint8_t> dropped;
  TerminalKeyboard keyboard(
      ReadEnd(), signals_,
      {[&] {
         ++redraws;
         held = false;
       },
       [&] { return held; },
       [&](const std::vector<uint8_t>& keys) { dropped.insert(dropped.end(), keys.begin(), keys.end()); }});
  Type("\x1b[Aq");  // typed while the notice stands: dropped whole, and shown to the hook
  std::thread raiser = RaiseSoon(SIGWINCH);
  std::thread typist([this] {
    usleep(150000);
    Type("w");
  });
  EXPECT_EQ(keyboard.ReadKeyByte(), 'w');
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(dropped, (std::vector<uint8_t>{0, 72, 'q'}));
  raiser.join();
  typist.join();
}

TEST_F(KeyboardFixture, HoldsFifteenKeysOfTypeAheadAndDropsTheRest) {
  TerminalKeyboard keyboard(ReadEnd(), signals_, {});
  // Ten letters, five arrows (two bytes each, one key each), then five more letters that find the buffer full.
  Type("abcdefghij\x1b[A\x1b[B\x1b[A\x1b[B\x1b[Aklmno");
  const uint8_t expected[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0, 72, 0, 80, 0, 72, 0, 80, 0, 72};
  for (uint8_t key : expected) EXPECT_EQ(keyboard.ReadKeyByte(), key);
  Type("z");
  EXPECT_EQ(keyboard.ReadKeyByte(), 'z') << "the keys beyond the fifteen were dropped";
}

TEST_F(KeyboardFixture, APasteFarBeyondTheTypeAheadIsDroppedAtOnce) {
  TerminalKeyboard keyboard(ReadEnd(), signals_, {});
  Type(std::string(3000, 'q') + "\r");
  for (size_t i = 0; i < kTypeAheadKeys; ++i) EXPECT_EQ(keyboard.ReadKeyByte(), 'q');
  Type("z");
  EXPECT_EQ(keyboard.ReadKeyByte(), 'z') << "the whole paste was read, and its rest dropped";
}

TEST_F(KeyboardFixture, WithoutTheSoundProgramATuneRingsTheBell) {
  // A build or a copy without the sound program: it is looked for at the first tone, and its absence costs only
  // the bell.
  int rings = 0;
  ToneSpeaker speaker(
      signals_, [&] { ++rings; }, SoundUse::kAlways, "/nonexistent/kit-no-such-sound-program");
  EXPECT_EQ(rings, 0) << "nothing is opened before the first tone";
  speaker.ToneOn(440);
  speaker.Pause(5);
  speaker.ToneOn(880);
  speaker.ToneOff();
  EXPECT_FALSE(speaker.HasSoundCard());
  EXPECT_EQ(rings, 2) << "one ring for each tone";
}

TEST_F(KeyboardFixture, PauseSleepsAndEndsOnATerminationSignal) {
  int rings = 0;
  ToneSpeaker speaker(
      signals_, [&] { ++rings; }, SoundUse::kBellOnly);
  speaker.Pause(5);
  speaker.ToneOn(200);
  speaker.ToneOn(300);  // each tone of a tune rings once
  speaker.Pause(5);
  speaker.ToneOff();
  speaker.ToneOn(400);
  speaker.ToneOff();
  EXPECT_EQ(rings, 3);

  std::thread raiser = RaiseSoon(SIGTERM);
  try {
    speaker.Pause(60000);
    ADD_FAILURE() << "the pause was not cut short";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 128 + SIGTERM);
  }
  raiser.join();
}

}  // namespace
}  // namespace kit
