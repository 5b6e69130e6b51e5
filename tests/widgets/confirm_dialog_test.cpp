#include "widgets/confirm_dialog.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Cp;
using testing::Keys;
using testing::RowText;
using testing::SoundEvent;
using testing::TestMachine;
using testing::TrimmedRow;

struct AnswerCase {
  const char* name;
  Keys keys;
  uint8_t last_key;  // LastKey after the dialog; the caller had put 45 there
  bool yes;
};

TEST(ConfirmDialog, KeysAndTheAnswersTheyLeave) {
  const uint8_t d = 0xA4, n = 0xAD;
  const AnswerCase cases[] = {
      {"bare Enter is No", Keys().Enter(), 45, false},
      {"Left then Enter is Yes", Keys().Left().Enter(), d, true},
      {"Right then Enter is Yes", Keys().Right().Enter(), d, true},
      {"Left twice comes back to No", Keys().Left().Left().Enter(), 45, false},
      {"д", Keys().Key(d), d, true},
      {"l", Keys().Key('l'), 'l', true},
      {"н even with Да selected", Keys().Right().Key(n), n, false},
      {"y even with Да selected", Keys().Right().Key('y'), 'y', false},
      {"д even with Нет selected", Keys().Left().Left().Key(d), d, true},
      {"Esc", Keys().Esc(), 27, false},
      {"capitals and other keys only redraw", Keys().Key(0x84).Key(0x8D).Key('L').Key('Y').F1().Up().AltX().Enter(), 45,
       false},
  };
  for (const AnswerCase& c : cases) {
    TestMachine m;
    TesterState state(m.console);
    state.LastKey = 45;
    m.keyboard.Push(c.keys);
    ConfirmDialog(state, ConfirmKind::kExit);
    EXPECT_EQ(state.LastKey, c.last_key) << c.name;
    EXPECT_EQ(IsYes(state.LastKey), c.yes) << c.name;
    EXPECT_EQ(m.keyboard.Remaining(), 0u) << c.name;
    EXPECT_EQ(state.RedrawFlag, 1) << c.name;
  }
}

TEST(ConfirmDialog, BeepsOnceWhenItOpens) {
  TestMachine m;
  TesterState state(m.console);
  m.keyboard.Push(Keys().Left().Right().Key('x').Enter());
  ConfirmDialog(state, ConfirmKind::kOtherTest);
  const std::vector<SoundEvent> expected = {
      {SoundEvent::kToneOn, 200}, {SoundEvent::kPause, 150}, {SoundEvent::kToneOff, 0}};
  EXPECT_EQ(m.speaker.events, expected);
}

TEST(ConfirmDialog, DrawsTheQuestionTheButtonsAndTheCaption) {
  TestMachine m;
  TesterState state(m.console);
  m.keyboard.Push(Keys().Enter());
  ConfirmDialog(state, ConfirmKind::kExit);
  EXPECT_EQ(TrimmedRow(m.video, 25), " Выход из программы");
  EXPECT_EQ(m.video.Attr(0, 2, 25), 0x70);
  EXPECT_EQ(RowText(m.video, 11, 26, 56), "Закончить работу с программой ?");
  EXPECT_EQ(m.video.Attr(0, 26, 11), 0x4F);
  EXPECT_EQ(RowText(m.video, 12, 36, 45), " Нет   Да ");
  // State 1: "Нет" green with yellow Н and white "ет", "Да" flat on red with grey "а".
  EXPECT_EQ(m.video.Attr(0, 37, 12), 0x2E);
  EXPECT_EQ(m.video.Attr(0, 38, 12), 0x2F);
  EXPECT_EQ(m.video.Attr(0, 41, 12), 0x4F);  // the gap keeps the dialog's colours
  EXPECT_EQ(m.video.Attr(0, 43, 12), 0x4E);
  EXPECT_EQ(m.video.Attr(0, 44, 12), 0x47);
  EXPECT_EQ(m.video.Attr(0, 60, 11), 0x07);  // shadow
}

TEST(ConfirmDialog, SelectedButtonTurnsGreen) {
  TestMachine m;
  TesterState state(m.console);
  m.keyboard.Push(Keys().Right());
  EXPECT_THROW(ConfirmDialog(state, ConfirmKind::kOtherTest), testing::KeysRanOut);
  EXPECT_EQ(RowText(m.video, 11, 31, 50), "Начать другой тест ?");
  EXPECT_EQ(TrimmedRow(m.video, 25), " Другой тест");
  EXPECT_EQ(m.video.Attr(0, 37, 12), 0x4E);
  EXPECT_EQ(m.video.Attr(0, 38, 12), 0x47);
  EXPECT_EQ(m.video.Attr(0, 42, 12), 0x2E);
  EXPECT_EQ(m.video.Attr(0, 44, 12), 0x2F);
}

}  // namespace
}  // namespace kit
