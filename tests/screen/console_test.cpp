#include "screen/console.h"

#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Keys;
using testing::RowText;
using testing::TestMachine;
using testing::TrimmedRow;

TEST(Console, BackgroundIsTakenModEight) {
  TestMachine m;
  struct Case {
    int color;
    uint8_t attribute;
  };
  for (Case c : {Case{12, 0x47}, Case{11, 0x37}, Case{5, 0x57}, Case{8, 0x07}}) {
    m.console.SetForeColor(7);
    m.console.SetBackColor(c.color);
    EXPECT_EQ(m.console.Attribute(), c.attribute) << "background " << c.color;
  }
}

TEST(Console, ForegroundAndBrightKeepTheBackground) {
  TestMachine m;
  m.console.SetBackColor(5);
  m.console.SetForeColor(6);
  m.console.SetBright();
  EXPECT_EQ(m.console.Attribute(), 0x5E);
}

TEST(Console, TextWrapsAtTheWindowEdgeAndScrollsInsideIt) {
  TestMachine m;
  m.console.SetWindow(1, 1, 80, 25);
  m.console.SetBackColor(1);
  m.console.ClearWindow();
  m.console.SetWindow(11, 5, 15, 6);  // 5 columns, 2 rows
  m.console.SetBackColor(2);
  m.console.ClearWindow();
  m.console.WriteText("abcdefg");
  EXPECT_EQ(RowText(m.video, 5, 11, 15), "abcde");
  EXPECT_EQ(RowText(m.video, 6, 11, 15), "fg   ");
  EXPECT_EQ(m.console.CursorColumn(), 3);
  EXPECT_EQ(m.console.CursorRow(), 2);

  m.console.WriteText("hijkl");  // fills row 2 to its last cell: the window scrolls at once
  EXPECT_EQ(RowText(m.video, 5, 11, 15), "fghij");
  EXPECT_EQ(RowText(m.video, 6, 11, 15), "kl   ");
  EXPECT_EQ(m.console.CursorColumn(), 3);
  EXPECT_EQ(m.console.CursorRow(), 2);

  // Nothing outside the window moved.
  EXPECT_EQ(m.video.Attr(0, 10, 5), 0x17);
  EXPECT_EQ(m.video.Attr(0, 16, 6), 0x17);
  EXPECT_EQ(m.video.Attr(0, 11, 4), 0x17);
  EXPECT_EQ(m.video.Attr(0, 11, 7), 0x17);
}

TEST(Console, WriteLineScrollsAtTheBottomRow) {
  TestMachine m;
  m.console.SetWindow(1, 24, 80, 25);
  m.console.ClearWindow();
  m.console.WriteLine("one");
  m.console.WriteLine("two");
  EXPECT_EQ(TrimmedRow(m.video, 24), "two");
  EXPECT_EQ(TrimmedRow(m.video, 25), "");
  EXPECT_EQ(m.console.CursorRow(), 2);
  EXPECT_EQ(m.console.CursorColumn(), 1);
}

TEST(Console, WrittenCharactersActOnControlCodes) {
  TestMachine m;
  m.console.SetWindow(1, 1, 80, 25);
  m.console.ClearWindow();
  for (uint8_t ch : std::string_view("ab\x08X\x0D"
                                     "C\x0A"
                                     "D\x07\x01\x1B"))
    m.console.WriteChar(ch);
  EXPECT_EQ(TrimmedRow(m.video, 1), "CX");
  EXPECT_EQ(TrimmedRow(m.video, 2), " D☺←");
  EXPECT_EQ(m.speaker.Tones().size(), 1u);  // the bell
}

TEST(Console, WrittenTextShowsEveryByteAsItsGlyph) {
  // Texts come from test files: a backspace or a line feed in one must not move the cursor or overwrite anything.
  TestMachine m;
  m.console.SetWindow(1, 1, 80, 25);
  m.console.ClearWindow();
  m.console.WriteText(std::string_view("a\x07\x08\x0A\x0D\x1B[2J\x00z", 11));
  EXPECT_EQ(TrimmedRow(m.video, 1), "a•◘◙♪←[2J z");
  EXPECT_TRUE(m.speaker.events.empty());
  EXPECT_EQ(m.console.CursorColumn(), 12);
}

TEST(Console, CursorMovesOnlyInsideTheWindowAndWindowsMustBeValid) {
  TestMachine m;
  m.console.SetWindow(10, 10, 20, 12);
  m.console.MoveCursor(5, 2);
  m.console.MoveCursor(12, 1);  // outside: ignored
  m.console.MoveCursor(1, 4);   // outside: ignored
  EXPECT_EQ(m.console.CursorColumn(), 5);
  EXPECT_EQ(m.console.CursorRow(), 2);

  m.console.SetWindow(30, 5, 20, 6);  // x1 > x2
  m.console.SetWindow(1, 1, 81, 25);  // off the screen
  EXPECT_EQ(m.console.WindowLeft(), 10);
  EXPECT_EQ(m.console.WindowBottom(), 12);
}

TEST(Console, PutCharAtCursorKeepsAttributeAndCursorAndNeverScrolls) {
  TestMachine m;
  m.console.SetWindow(1, 1, 3, 1);
  m.console.SetBackColor(4);
  m.console.ClearWindow();
  m.console.MoveCursor(3, 1);
  m.console.SetBackColor(2);
  m.console.PutCharAtCursor('Z');
  EXPECT_EQ(m.video.Char(0, 3, 1), 'Z');
  EXPECT_EQ(m.video.Attr(0, 3, 1), 0x47);
  EXPECT_EQ(m.console.CursorColumn(), 3);
}

TEST(Console, WaitKeyPresentsTheScreenFirstWithTheCursor) {
  TestMachine m;
  m.console.Start();
  m.console.SetWindow(5, 5, 20, 6);
  m.console.MoveCursor(3, 2);
  m.console.WriteText("x");
  m.keyboard.Push(Keys().Key('a'));
  EXPECT_EQ(m.console.WaitKey(), 'a');
  ASSERT_EQ(m.display.shown.size(), static_cast<size_t>(kScreenBytes));
  EXPECT_EQ(m.display.shown[VideoMemory::Offset(0, 7, 6)], 'x');
  EXPECT_EQ(m.display.cursor.column, 8);
  EXPECT_EQ(m.display.cursor.row, 6);
}

TEST(Console, CtrlCEndsTheProgramOnlyWhileTheBreakCheckIsOn) {
  TestMachine m;
  m.console.Start();
  m.console.SetBreakEnabled(false);
  m.keyboard.Push(Keys().Key(3).Ext(3).Key(3));
  EXPECT_EQ(m.console.WaitKey(), 3);
  m.console.SetBreakEnabled(true);
  EXPECT_EQ(m.console.WaitKey(), 0);
  EXPECT_EQ(m.console.WaitKey(), 3);  // a scan code 3 is not Ctrl+C
  try {
    m.console.WaitKey();
    FAIL() << "Ctrl+C should end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, kExitBreak);
  }
}

TEST(Console, StartModeTellsATallTerminal) {
  TestMachine small;
  small.console.Start();
  EXPECT_EQ(small.console.StartMode(), 0x0003);
  TestMachine tall;
  tall.display.tall = true;
  tall.console.Start();
  EXPECT_EQ(tall.console.StartMode(), 0x0103);
  EXPECT_TRUE(tall.display.entered);
}

TEST(Console, RestoringTheStartModeLeavesTheTerminalAndPrintsWhatFollows) {
  TestMachine m;
  m.console.Start();
  m.console.SetBackColor(1);
  m.console.ClearWindow();
  m.console.RestoreVideoMode(m.console.StartMode());
  EXPECT_FALSE(m.display.entered);
  EXPECT_EQ(m.video.Attr(0, 40, 12), 0x07);  // cleared in the start attribute
  m.console.MoveCursor(1, 3);
  m.console.WriteLine("bye");
  const int presents = m.display.present_count;
  m.console.PauseMs(10);  // nothing is presented on the normal screen
  EXPECT_EQ(m.display.present_count, presents);
  m.console.PrintExitScreen();
  ASSERT_EQ(m.display.normal_screen.size(), static_cast<size_t>(kScreenBytes));
  EXPECT_EQ(m.display.normal_screen[VideoMemory::Offset(0, 1, 3)], 'b');
  EXPECT_EQ(m.display.normal_cursor.row, 4);
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

TEST(Console, WaitAnyKeyTakesAnExtendedKeyWhole) {
  testing::TestMachine m;
  m.console.Start();
  m.keyboard.Push(testing::Keys().Ext(49).Key('a').Key(0).Key('1'));
  EXPECT_EQ(m.console.WaitAnyKey(), 0);
  EXPECT_EQ(m.console.WaitKey(), 'a');  // the scan code 49 ('1') did not leak
  EXPECT_EQ(m.console.WaitKey(), 0);
  EXPECT_EQ(m.console.WaitAnyKey(), '1');  // a pending scan code closes it by itself
  EXPECT_EQ(m.keyboard.Remaining(), 0u);
}

}  // namespace
}  // namespace kit
