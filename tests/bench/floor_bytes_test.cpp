#include "floor_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::bench {
namespace {

using e2e::PutText;
using e2e::ScreenSnapshot;

ScreenSnapshot BlueScreen() {
  ScreenSnapshot screen(80, 25);
  for (int row = 1; row <= 25; ++row) PutText(screen, 1, row, std::string(80, ' '), 15, 1);
  return screen;
}

TEST(ChangedSpansTest, SplitsChangesIntoRunsPerRow) {
  const ScreenSnapshot before = BlueScreen();
  ScreenSnapshot after = before;
  EXPECT_TRUE(ChangedSpans(before, after).empty());
  PutText(after, 1, 1, "ab", 15, 1);  // glyphs
  PutText(after, 3, 1, " ", 0, 1);    // a blank's foreground alone is a change of the cell too
  PutText(after, 6, 1, " ", 15, 2);   // background
  PutText(after, 80, 2, "x", 15, 1);
  PutText(after, 1, 3, "y", 15, 1);  // next row: a span of its own
  const std::vector<ChangedSpan> expected = {{1, 1, 3}, {1, 6, 6}, {2, 80, 80}, {3, 1, 1}};
  EXPECT_EQ(ChangedSpans(before, after), expected);
}

TEST(SgrBytesTest, CountsTheShortestSequence) {
  struct Case {
    int fore_now, back_now, fore, back, bytes;
  };
  const std::vector<Case> cases = {
      {15, 1, 15, 1, 0},                         // nothing changes
      {15, 1, 0, 1, 5},                          // ESC[30m
      {0, 1, 15, 1, 5},                          // ESC[97m
      {15, 1, 15, 2, 5},                         // ESC[42m
      {kUnknownColor, kUnknownColor, 15, 1, 8},  // ESC[97;44m
      {15, 1, kUnknownColor, 7, 5},              // a blank: its foreground does not count
      {15, 1, e2e::kDefaultColor, 1, 5},         // ESC[39m
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrBytes(c.fore_now, c.back_now, c.fore, c.back), c.bytes)
        << c.fore_now << "/" << c.back_now << " -> " << c.fore << "/" << c.back;
  }
}

TEST(FloorBytesTest, MovesColoursAndGlyphs) {
  const ScreenSnapshot before = BlueScreen();
  const CursorLook hidden{1, 1, false};
  EXPECT_EQ(FloorBytes(before, before, hidden, hidden), 0u);

  ScreenSnapshot after = before;
  // ESC[9;2H; ESC[97;42m at the leading blank, which sets the foreground the digit needs; 4 ASCII glyphs
  // and 2 of two bytes.
  PutText(after, 2, 9, " 2. Да", 15, 2);
  EXPECT_EQ(FloorBytes(before, after, hidden, hidden), 6u + 8u + 8u);

  PutText(after, 2, 10, "x", 15, 2);  // the colours carry over to the next span: only its move
  EXPECT_EQ(FloorBytes(before, after, hidden, hidden), 6u + 8u + 8u + 7u + 1u);

  ScreenSnapshot blanks = before;
  PutText(blanks, 1, 5, "  ", 0, 7);  // blanks alone: ESC[47m, no foreground
  EXPECT_EQ(FloorBytes(before, blanks, hidden, hidden), 6u + 5u + 2u);
}

TEST(FloorBytesTest, TheCursorCostsAMoveOnlyWhereItIsNotAlready) {
  const ScreenSnapshot before = BlueScreen();
  ScreenSnapshot after = before;
  PutText(after, 29, 12, "р", 0, 7);  // ESC[12;29H ESC[30;47m р
  const uint64_t text = 8 + 8 + 2;
  const CursorLook start{29, 12, true};
  EXPECT_EQ(FloorBytes(before, after, start, {30, 12, true}), text) << "writing leaves the cursor after the glyph";
  EXPECT_EQ(FloorBytes(before, after, start, {1, 1, true}), text + 6) << "ESC[1;1H";
  EXPECT_EQ(FloorBytes(before, after, start, {30, 12, false}), text + 6) << "ESC[?25l";
  EXPECT_EQ(FloorBytes(before, before, {1, 1, true}, {5, 5, true}), 6u) << "a move alone";
}

}  // namespace
}  // namespace kit::bench
