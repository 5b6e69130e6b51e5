#include "widgets/key_hints.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

using testing::RowText;
using testing::TestMachine;
using testing::TrimmedRow;

struct ModeCase {
  int mode;
  int last_column;
  const char* text;
};

TEST(ShowKeyHints, EachModeEndsAtItsColumnInLabelAndCaptionColours) {
  const ModeCase cases[] = {
      {1, 64, " F1 Помощь  Alt+X Выход  Alt+F Имя файла  ←↑↓→ Выбор  ◄─┘ Ввод"},
      {2, 66, " F1 Помощь  Alt+X Выход  Alt+N Другой тест  ←↑↓→ Выбор  ◄─┘ Ввод"},
      {3, 33, " Alt+X Выход  Alt+N Другой тест"},
      {4, 56, " Alt+X Выход  Alt+N Другой тест  ↑↓ PgUp PgDn Просмотр"},
      {5, 54, " F1 Помощь  Alt+X Выход  Alt+N Другой тест  ◄─┘ Ввод"},
      {6, 31, " Alt+X Выход  ◄─┘ Продолжение"},
  };
  for (const ModeCase& c : cases) {
    TestMachine m;
    m.console.SetBackColor(1);
    m.console.ClearWindow();
    ShowKeyHints(m.console, static_cast<KeyHints>(c.mode));
    EXPECT_EQ(TrimmedRow(m.video, 25), c.text) << "mode " << c.mode;
    EXPECT_EQ(m.console.CursorColumn(), c.last_column + 1) << "mode " << c.mode;
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(m.video.Attr(0, column, 25) >> 4, 7);
    EXPECT_EQ(m.console.WindowTop(), 25);
  }
}

TEST(ShowKeyHints, LabelsAreRedAndCaptionsBlack) {
  TestMachine m;
  ShowKeyHints(m.console, KeyHints::kPagedResults);
  EXPECT_EQ(m.video.Attr(0, 2, 25), 0x74);  // "Alt+X"
  EXPECT_EQ(m.video.Attr(0, 8, 25), 0x70);  // " Выход"
  EXPECT_EQ(RowText(m.video, 25, 34, 45), "↑↓ PgUp PgDn");
  for (int column = 34; column <= 45; ++column) EXPECT_EQ(m.video.Attr(0, column, 25), 0x74);  // one red label
  EXPECT_EQ(m.video.Attr(0, 46, 25), 0x70);
}

TEST(ShowKeyHints, ModeZeroClearsBothLinesAndLeavesRowOne) {
  TestMachine m;
  m.console.SetBackColor(1);
  m.console.ClearWindow();
  ShowKeyHints(m.console, KeyHints::kCatalogEntry);
  EXPECT_EQ(m.video.Attr(0, 40, 1) >> 4, 7);
  EXPECT_EQ(m.video.Attr(0, 40, 25) >> 4, 7);
  EXPECT_EQ(m.video.Attr(0, 40, 12) >> 4, 1);
  EXPECT_EQ(m.console.WindowTop(), 1);
  EXPECT_EQ(m.console.WindowBottom(), 1);
}

TEST(ShowKeyHints, ModesOutsideTheTableDoNothing) {
  TestMachine m;
  const std::vector<uint8_t> before(m.video.Page(0), m.video.Page(0) + kScreenBytes);
  ShowKeyHints(m.console, static_cast<KeyHints>(7));
  ShowKeyHints(m.console, static_cast<KeyHints>(-1));
  EXPECT_EQ(std::vector<uint8_t>(m.video.Page(0), m.video.Page(0) + kScreenBytes), before);
}

}  // namespace
}  // namespace kit
