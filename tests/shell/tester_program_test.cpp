#include "shell/tester_program.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Keys;
using testing::RowText;
using testing::TestMachine;
using testing::TrimmedRow;

std::vector<uint8_t> Screen(const TestMachine& m) {
  return std::vector<uint8_t>(m.video.Page(0), m.video.Page(0) + kScreenBytes);
}

// Runs tester on `keys` up to the point where they run out, and returns the screen shown last as it looks:
// the foreground of a blank cell does not show, so it is left out.
std::vector<uint8_t> ShownAfter(TestMachine& m, const Keys& keys) {
  TesterState state(m.console);
  m.keyboard.Push(keys);
  EXPECT_THROW(RunTester(state), testing::KeysRanOut);
  std::vector<uint8_t> cells = m.display.shown;
  for (size_t i = 0; i + 1 < cells.size(); i += 2) {
    if (cells[i] == ' ') cells[i + 1] &= 0xF0;
  }
  return cells;
}

TEST(Tester, TitleScreen) {
  TestMachine m;
  ShownAfter(m, Keys());
  EXPECT_EQ(RowText(m.video, 1, 11, 18), "V. 2.0. ");
  EXPECT_EQ(m.video.Attr(0, 1, 1), 0x77);  // cleared grey, the foreground as it was
  EXPECT_EQ(m.video.Attr(0, 11, 1), 0x70);
  EXPECT_EQ(m.video.Attr(0, 40, 5), 0x17);
  EXPECT_EQ(RowText(m.video, 12, 30, 51), "Программа тестирования");
  EXPECT_EQ(m.video.Attr(0, 30, 12), 0x5F);
  EXPECT_EQ(RowText(m.video, 11, 27, 28), "╔═");
  EXPECT_EQ(m.video.Attr(0, 55, 12), 0x07);  // shadow
  EXPECT_EQ(m.video.Attr(0, 29, 14), 0x07);
  EXPECT_EQ(TrimmedRow(m.video, 25), " Alt+X Выход  ◄─┘ Продолжение");
  EXPECT_FALSE(m.display.cursor.visible);
  EXPECT_EQ(m.display.shown, Screen(m));
  EXPECT_EQ(m.display.present_count, 1);
}

TEST(Tester, OtherKeysChangeNothingOnTheTitleScreen) {
  TestMachine first;
  const auto title = ShownAfter(first, Keys());
  TestMachine m;
  const auto after = ShownAfter(m, Keys().Esc().F1().AltN().Up().Key('a').Key(3));
  for (size_t i = 0; i < title.size(); ++i) ASSERT_EQ(after[i], title[i]) << "byte " << i;
}

TEST(Tester, AnsweringNoGivesTheTitleScreenBack) {
  TestMachine first;
  const auto title = ShownAfter(first, Keys());
  for (Keys no : {Keys().Key(0xAD), Keys().Key('y'), Keys().Esc(), Keys().Enter(), Keys().Right().Right().Enter()}) {
    TestMachine m;
    Keys keys = Keys().AltX();
    for (uint8_t byte : no.Bytes()) keys.Key(byte);
    EXPECT_EQ(ShownAfter(m, keys), title);
  }
}

TEST(Tester, AnsweringYesEndsWithTheExitScreen) {
  for (Keys yes : {Keys().Key('l'), Keys().Key(0xA4), Keys().Left().Enter()}) {
    TestMachine m;
    TesterState state(m.console);
    Keys keys = Keys().AltX();
    for (uint8_t byte : yes.Bytes()) keys.Key(byte);
    m.keyboard.Push(keys);
    EXPECT_EQ(RunTester(state), 0);
    EXPECT_FALSE(m.display.entered);
    EXPECT_EQ(m.display.leave_count, 1);
    ASSERT_FALSE(m.display.normal_screen.empty());
    EXPECT_EQ(m.display.normal_screen[VideoMemory::Offset(0, 8, 20)], 0xDB);
    EXPECT_EQ(m.display.normal_screen[VideoMemory::Offset(0, 8, 21) + 1], 1);
    EXPECT_EQ(m.display.normal_cursor.row, 25);
    EXPECT_TRUE(m.console.BreakEnabled());
    EXPECT_TRUE(state.DialogSave.empty());
  }
}

TEST(Tester, StartsWithTheBreakCheckOffAndThePageZeroShown) {
  TestMachine m;
  ShownAfter(m, Keys());
  EXPECT_FALSE(m.console.BreakEnabled());
  EXPECT_EQ(m.console.CurrentPage(), 0);
}

TEST(Tester, EveryDialogOfARunSharesTheOneSaveBlockTakenAtStart) {
  TestMachine m;
  TesterState state(m.console);
  const uint8_t* block = nullptr;
  bool same_block = true;
  m.keyboard.before_key = [&](size_t index) {
    if (index == 0) block = state.DialogSave.data();
    same_block = same_block && state.DialogSave.data() == block && state.DialogSave.size() == 390u;
  };
  m.keyboard.Push(Keys().AltX().Key(0xAD).AltX().Esc().AltX().Right().Right().Enter().AltX().Key('l'));
  EXPECT_EQ(RunTester(state), 0);
  EXPECT_NE(block, nullptr);
  EXPECT_TRUE(same_block);
  EXPECT_EQ(m.keyboard.Remaining(), 0u);
}

}  // namespace
}  // namespace kit
