#include "screen/exit_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fake_devices.h"

namespace kit {
namespace {

TEST(ExitScreen, ThreeBarsAndTheVersionLine) {
  testing::TestMachine m;
  m.console.SetVideoMode(3);
  ShowExitScreen(m.console);
  const int colors[] = {15, 1, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(testing::RowText(m.video, 20 + i, 8, 17), "██████████");
    EXPECT_EQ(m.video.Attr(0, 8, 20 + i), colors[i]);
    EXPECT_EQ(m.video.Char(0, 7, 20 + i), ' ');
    EXPECT_EQ(m.video.Char(0, 18, 20 + i), ' ');
  }
  const std::string version = testing::TrimmedRow(m.video, 24);
  EXPECT_EQ(version.rfind("V. 2.0. ", 0), 0u) << version;
  EXPECT_LT(8 + CreditText().size(), 80u);
  EXPECT_EQ(m.video.Attr(0, 1, 24), 0x0F);
  EXPECT_EQ(m.console.CursorRow(), 25);
  EXPECT_EQ(m.console.CursorColumn(), 1);
}

}  // namespace
}  // namespace kit
