#include "screen/number_input.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "support/fake_devices.h"

namespace kit::testing {
namespace {

struct ItemCase {
  const char* item;
  TypedNumber expected;
};

TEST(ParseWholeNumberTest, JudgesItems) {
  const ItemCase cases[] = {
      {"0", {TypedNumber::kNumber, 0}},
      {"42", {TypedNumber::kNumber, 42}},
      {"+7", {TypedNumber::kNumber, 7}},
      {"-6", {TypedNumber::kNumber, -6}},
      {"007", {TypedNumber::kNumber, 7}},
      {"32767", {TypedNumber::kNumber, 32767}},
      {"-32768", {TypedNumber::kNumber, -32768}},
      {"32768", {TypedNumber::kOutOfRange, 0}},
      {"-32769", {TypedNumber::kOutOfRange, 0}},
      {"65537", {TypedNumber::kOutOfRange, 0}},  // not taken as its low 16 bits, 1
      {"99999999999999999999999", {TypedNumber::kOutOfRange, 0}},
      {"abc", {TypedNumber::kNotANumber, 0}},
      {"7.5", {TypedNumber::kNotANumber, 0}},
      {"5x", {TypedNumber::kNotANumber, 0}},
      {"-", {TypedNumber::kNotANumber, 0}},
      {"+", {TypedNumber::kNotANumber, 0}},
      {"--5", {TypedNumber::kNotANumber, 0}},
      {"5-", {TypedNumber::kNotANumber, 0}},
      {"1e3", {TypedNumber::kNotANumber, 0}},
  };
  for (const ItemCase& c : cases) EXPECT_EQ(ParseWholeNumber(c.item), c.expected) << c.item;
  EXPECT_EQ(ParseWholeNumber(Cp("пять")).status, TypedNumber::kNotANumber);
}

class NumberInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.console.SetForeColor(14);
    machine.console.SetBackColor(5);
    machine.console.ClearWindow();
    machine.console.WriteText("T=");
  }
  void Type(const Keys& keys) { machine.keyboard.Push(keys); }
  int16_t NextValue() {
    const TypedNumber number = input.ReadNumber();
    EXPECT_EQ(number.status, TypedNumber::kNumber);
    return number.value;
  }

  TestMachine machine;
  NumberInput input{machine.console};
};

TEST_F(NumberInputTest, EchoesInTheCurrentAttributeAndEnterGoesToTheNextRow) {
  Type(Keys().Text("25").Enter());
  EXPECT_EQ(NextValue(), 25);
  EXPECT_EQ(TrimmedRow(machine.video, 1), "T=25");
  EXPECT_EQ(machine.video.Attr(0, 3, 1), 0x5E);
  EXPECT_EQ(machine.video.Attr(0, 4, 1), 0x5E);
  EXPECT_EQ(machine.console.CursorColumn(), 1);
  EXPECT_EQ(machine.console.CursorRow(), 2);
}

TEST_F(NumberInputTest, TakesNumbersFromOneLineBeforeAskingForAnother) {
  Type(Keys().Text("  20   -15 ").Enter().Text("3").Enter());
  EXPECT_EQ(NextValue(), 20);
  EXPECT_EQ(machine.keyboard.Remaining(), 2u);  // the whole first line was typed, the second not touched
  EXPECT_EQ(NextValue(), -15);
  EXPECT_EQ(machine.keyboard.Remaining(), 2u);
  EXPECT_EQ(NextValue(), 3);  // the trailing blank is used-up text: a new line is read
  EXPECT_EQ(machine.keyboard.Remaining(), 0u);
  EXPECT_EQ(TrimmedRow(machine.video, 2), "3");
}

TEST_F(NumberInputTest, EmptyAndBlankLinesKeepWaitingOneRowLower) {
  Type(Keys().Enter().Text("   ").Enter().Text("8").Enter());
  EXPECT_EQ(NextValue(), 8);
  EXPECT_EQ(TrimmedRow(machine.video, 1), "T=");
  EXPECT_EQ(TrimmedRow(machine.video, 3), "8");
  EXPECT_EQ(machine.console.CursorRow(), 4);
}

TEST_F(NumberInputTest, SkipLineDropsTheRestOfTheTypedLine) {
  Type(Keys().Text("1 2 3").Enter().Text("4").Enter());
  EXPECT_EQ(NextValue(), 1);
  input.SkipLine();
  EXPECT_EQ(NextValue(), 4);
}

TEST_F(NumberInputTest, ABadItemIsTakenAndTheNextItemFollows) {
  Type(Keys().Text("7.5 9").Enter());
  EXPECT_EQ(input.ReadNumber().status, TypedNumber::kNotANumber);
  EXPECT_EQ(NextValue(), 9);
}

TEST_F(NumberInputTest, BackspaceEditsTheLineAndTheScreen) {
  // "12", Backspace, "3": the 2 leaves the screen and the line; Backspace on nothing typed keeps the prompt.
  Type(Keys().Key(8).Key(8).Text("12").Key(8).Text("3").Enter());
  EXPECT_EQ(NextValue(), 13);
  EXPECT_EQ(TrimmedRow(machine.video, 1), "T=13");

  Type(Keys().Text("99").Key(8).Key(8).Key(8).Text("5").Enter());
  EXPECT_EQ(NextValue(), 5);
  EXPECT_EQ(TrimmedRow(machine.video, 2), "5");
  EXPECT_EQ(machine.video.Attr(0, 2, 2), 0x5E);  // the erased cell keeps the screen's colours
}

TEST_F(NumberInputTest, BackspaceGoesBackAcrossAWrappedRow) {
  // 78 digits after "T=" fill row 1 to its last column; the 79th wraps onto row 2.
  Type(Keys().Text(std::string(78, '0')).Text("1"));
  Type(Keys().Key(8).Key(8).Text("7").Enter());
  EXPECT_EQ(NextValue(), 7);
  EXPECT_EQ(machine.video.Char(0, 80, 1), '7');
  EXPECT_EQ(TrimmedRow(machine.video, 2), "");
}

TEST_F(NumberInputTest, ControlAndExtendedKeysAreNotTyped) {
  // Esc, Tab, Ctrl+A, then extended keys whose scan codes equal Enter, Backspace and a digit.
  Type(Keys().Esc().Key(9).Key(1).Text("4").Ext(13).Ext(8).Ext('5').Up().Text("2").Enter());
  EXPECT_EQ(NextValue(), 42);
  EXPECT_EQ(TrimmedRow(machine.video, 1), "T=42");
}

TEST_F(NumberInputTest, ALongLineKeepsWhatFitsAndBeepsForTheRest) {
  // 126 blanks and "3" fill the line; the 4 and the 5 are refused with a beep each, Enter still ends the line.
  Type(Keys().Text(std::string(NumberInput::kMaxLineLength - 1, ' ')).Text("345").Enter().Text("6").Enter());
  EXPECT_EQ(NextValue(), 3);
  EXPECT_EQ(machine.speaker.Tones().size(), 2u);
  EXPECT_EQ(NextValue(), 6);
}

TEST_F(NumberInputTest, CtrlCEndsTheProgramWhileTheBreakCheckIsOn) {
  Type(Keys().Text("1").Key(3));
  try {
    input.ReadNumber();
    FAIL() << "Ctrl+C did not end the read";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, kExitBreak);
  }
}

}  // namespace
}  // namespace kit::testing
