#include "screen/frame.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::Cp;
using testing::RowText;
using testing::TestMachine;

void FillScreen(TestMachine& m, uint8_t ch, int back) {
  m.console.SetWindow(1, 1, 80, 25);
  m.console.SetBackColor(back);
  m.console.SetForeColor(14);
  m.console.ClearWindow();
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) m.video.Char(0, column, row) = ch;
}

struct TitleCase {
  int x1, x2;
  const char* title;
  int first_column, last_column;  // window columns of the title
};

TEST(DrawFrame, TitleIsCentredWithABlankOnEachSide) {
  for (const TitleCase& c : {TitleCase{1, 80, "Список тестов", 34, 46}, TitleCase{15, 66, "Помощь", 23, 28},
                             TitleCase{27, 54, "Ответ", 12, 16}, TitleCase{1, 26, "абвгдеёжзийклмнопрстуфх", 2, 24}}) {
    TestMachine m;
    const std::string title = Cp(c.title);
    DrawFrame(m.console, c.x1, 2, c.x2, 6, 15, 1, kFlatFrame, title);
    const int width = c.x2 - c.x1 + 1;
    const int n = static_cast<int>(title.size());
    ASSERT_EQ(c.last_column - c.first_column + 1, n);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(m.video.Char(0, c.x1 + c.first_column - 1 + i, 2), static_cast<uint8_t>(title[i]));
    if (c.first_column > 2) {
      EXPECT_EQ(m.video.Char(0, c.x1 + c.first_column - 2, 2), ' ') << c.title;
    }
    if (c.last_column < width - 1) {
      EXPECT_EQ(m.video.Char(0, c.x1 + c.last_column, 2), ' ') << c.title;
    }
    EXPECT_EQ(m.video.Char(0, c.x1, 2), 0xC9) << "corner kept: " << c.title;
    EXPECT_EQ(m.video.Char(0, c.x2, 2), 0xBB);
  }
}

TEST(DrawFrame, EmptyOrTooLongTitleLeavesTheTopEdgeWhole) {
  for (std::string title : {std::string(), std::string(27, 'x')}) {
    TestMachine m;
    DrawFrame(m.console, 27, 11, 54, 13, 15, 5, kFlatFrame, title);
    EXPECT_EQ(
        RowText(m.video, 11, 27, 54), "╔" + [] {
          std::string s;
          for (int i = 0; i < 26; ++i) s += "═";
          return s;
        }() + "╗");
  }
}

TEST(DrawFrame, TitleFillingTheWholeEdgeShowsBetweenTheCorners) {
  TestMachine m;
  DrawFrame(m.console, 1, 1, 8, 3, 15, 1, kFlatFrame, "abcdef");
  EXPECT_EQ(RowText(m.video, 1, 1, 8), "╔abcdef╗");
}

TEST(DrawFrame, BorderAndInteriorInTheFrameColoursAndInteriorIsTheWindow) {
  TestMachine m;
  FillScreen(m, 'x', 1);
  DrawFrame(m.console, 5, 3, 76, 6, 15, 5, kSingleFlatFrame, "");
  EXPECT_EQ(RowText(m.video, 3, 5, 7), "┌──");
  EXPECT_EQ(RowText(m.video, 4, 5, 6), "│ ");
  EXPECT_EQ(RowText(m.video, 6, 75, 76), "─┘");
  for (int row = 3; row <= 6; ++row)
    for (int column = 5; column <= 76; ++column) ASSERT_EQ(m.video.Attr(0, column, row), 0x5F) << column << "," << row;
  EXPECT_EQ(m.console.WindowLeft(), 6);
  EXPECT_EQ(m.console.WindowTop(), 4);
  EXPECT_EQ(m.console.WindowRight(), 75);
  EXPECT_EQ(m.console.WindowBottom(), 5);
  EXPECT_EQ(m.console.CursorColumn(), 1);
  EXPECT_EQ(m.console.CursorRow(), 1);
  EXPECT_EQ(m.console.Attribute(), 0x5F);
}

TEST(DrawFrame, ShadowRecoloursExactlyTheStripsRightAndBelowKeepingCharacters) {
  TestMachine m;
  FillScreen(m, 'x', 1);
  DrawFrame(m.console, 23, 10, 59, 13, 15, 12, kShadowedFrame, "");
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool frame = column >= 23 && column <= 59 && row >= 10 && row <= 13;
      if (frame) continue;
      const bool right_strip = (column == 60 || column == 61) && row >= 11 && row <= 14;
      const bool bottom_strip = row == 14 && column >= 25 && column <= 59;
      EXPECT_EQ(m.video.Attr(0, column, row), right_strip || bottom_strip ? 0x07 : 0x1E) << column << "," << row;
      EXPECT_EQ(m.video.Char(0, column, row), 'x');
    }
  }
  EXPECT_EQ(m.video.Attr(0, 30, 11), 0x4F);  // background 12 shows red
}

TEST(DrawFrame, WithoutShadowNothingOutsideChanges) {
  TestMachine m;
  FillScreen(m, 'x', 1);
  DrawFrame(m.console, 23, 10, 59, 13, 15, 12, kFlatFrame, "");
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (!(column >= 23 && column <= 59 && row >= 10 && row <= 13)) {
        ASSERT_EQ(m.video.Attr(0, column, row), 0x1E);
      }
}

TEST(DrawFrame, FrameOnTheLastRowDoesNotScroll) {
  TestMachine m;
  FillScreen(m, 'x', 1);
  DrawFrame(m.console, 1, 2, 80, 25, 15, 1, kShadowedFrame, "");  // shadow below row 25 is not painted
  EXPECT_EQ(RowText(m.video, 1, 1, 3), "xxx");
  EXPECT_EQ(RowText(m.video, 2, 1, 2), "╔═");
  EXPECT_EQ(RowText(m.video, 25, 79, 80), "═╝");
  EXPECT_EQ(RowText(m.video, 24, 1, 2), "║ ");
  EXPECT_EQ(RowText(m.video, 24, 80, 80), "║");
}

}  // namespace
}  // namespace kit
