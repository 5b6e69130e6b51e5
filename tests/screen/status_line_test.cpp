#include "screen/status_line.h"

#include <gtest/gtest.h>

#include "support/fake_devices.h"

namespace kit {
namespace {

TEST(ClearStatusLine, TitleLineBecomesAGreyBarAndTheWindow) {
  testing::TestMachine m;
  m.console.SetBackColor(1);
  m.console.SetForeColor(14);
  m.console.ClearWindow();
  ClearStatusLine(m.console, StatusRow::kTop);
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(m.video.Attr(0, column, 1), 0x7E);
  EXPECT_EQ(m.video.Attr(0, 1, 2), 0x1E);
  EXPECT_EQ(m.console.WindowTop(), 1);
  EXPECT_EQ(m.console.WindowBottom(), 1);
  ClearStatusLine(m.console, StatusRow::kBottom);
  EXPECT_EQ(m.console.WindowTop(), 25);
  EXPECT_EQ(m.video.Attr(0, 80, 25), 0x7E);
}

TEST(ClearStatusLine, OtherLinesChangeNothing) {
  testing::TestMachine m;
  m.console.SetWindow(3, 3, 9, 9);
  m.console.SetBackColor(4);
  const std::vector<uint8_t> before(m.video.Page(0), m.video.Page(0) + kScreenBytes);
  ClearStatusLine(m.console, static_cast<StatusRow>(2));
  EXPECT_EQ(std::vector<uint8_t>(m.video.Page(0), m.video.Page(0) + kScreenBytes), before);
  EXPECT_EQ(m.console.WindowLeft(), 3);
  EXPECT_EQ(m.console.Attribute(), 0x47);
}

}  // namespace
}  // namespace kit
