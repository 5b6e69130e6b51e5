#include "screen/region.h"

#include <gtest/gtest.h>

#include "screen/frame.h"
#include "support/fake_devices.h"

namespace kit {
namespace {

TEST(Region, SizesOfThePopUps) {
  EXPECT_EQ(RegionSize(23, 10, 61, 14), 390);
  EXPECT_EQ(RegionSize(15, 3, 68, 22), 2160);
  EXPECT_EQ(RegionSize(27, 11, 55, 14), 232);
}

TEST(Region, SaveThenRestoreGivesEveryByteBack) {
  testing::TestMachine m;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      m.video.Char(0, column, row) = static_cast<uint8_t>(row * 80 + column);
      m.video.Attr(0, column, row) = static_cast<uint8_t>(row + column * 3);
    }
  }
  const std::vector<uint8_t> before(m.video.Page(0), m.video.Page(0) + kScreenBytes);
  const Rect rect{15, 3, 68, 22};
  std::vector<uint8_t> buffer(RegionSize(rect));
  SaveRegion(m.console, rect, buffer);
  EXPECT_EQ(buffer[0], m.video.Char(0, 15, 3));
  EXPECT_EQ(buffer[2 * 54], m.video.Char(0, 15, 4));  // row after row
  DrawFrame(m.console, 15, 3, 66, 21, 15, 11, 1, 1, "Help");
  RestoreRegion(m.console, rect, buffer);
  EXPECT_EQ(std::vector<uint8_t>(m.video.Page(0), m.video.Page(0) + kScreenBytes), before);
}

}  // namespace
}  // namespace kit
