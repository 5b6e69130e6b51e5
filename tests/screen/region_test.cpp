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
  DrawFrame(m.console, 15, 3, 66, 21, 15, 11, kShadowedFrame, "Help");
  RestoreRegion(m.console, rect, buffer);
  EXPECT_EQ(std::vector<uint8_t>(m.video.Page(0), m.video.Page(0) + kScreenBytes), before);
}

TEST(Region, SavingRestoringAndShadowsWorkOnTheCurrentPage) {
  // The console writes page 0; the shadow and the region routines follow the page that is shown.
  testing::TestMachine m;
  for (int page = 0; page < 2; ++page)
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        m.video.Char(page, column, row) = static_cast<uint8_t>('a' + page);
        m.video.Attr(page, column, row) = static_cast<uint8_t>(0x10 + page);
      }
  m.console.SetVideoPage(1);
  const Rect rect{27, 11, 55, 14};
  std::vector<uint8_t> buffer(RegionSize(rect));
  SaveRegion(m.console, rect, buffer);
  EXPECT_EQ(buffer[0], 'b');
  EXPECT_EQ(buffer[1], 0x11);

  DrawFrame(m.console, 27, 11, 53, 13, 15, 5, kShadowedFrame, "");
  EXPECT_EQ(m.video.Attr(1, 54, 12), 0x07);  // the shadow lands on page 1, its character kept
  EXPECT_EQ(m.video.Char(1, 54, 12), 'b');
  EXPECT_EQ(m.video.Attr(0, 54, 12), 0x10);  // page 0 keeps its colour beside the frame
  EXPECT_EQ(m.video.Char(0, 27, 11), 0xC9);  // the frame itself is written on page 0

  for (int column = 27; column <= 55; ++column) m.video.Char(1, column, 14) = 'z';
  RestoreRegion(m.console, rect, buffer);
  for (int row = 11; row <= 14; ++row)
    for (int column = 27; column <= 55; ++column) {
      ASSERT_EQ(m.video.Char(1, column, row), 'b') << column << "," << row;
      ASSERT_EQ(m.video.Attr(1, column, row), 0x11) << column << "," << row;
    }
  EXPECT_EQ(m.video.Char(0, 27, 11), 0xC9);  // page 0 is not touched by the restore
  EXPECT_EQ(m.console.CurrentPage(), 1);
}

}  // namespace
}  // namespace kit
