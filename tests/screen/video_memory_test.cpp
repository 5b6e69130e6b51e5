#include "screen/video_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>

#include "devices/display.h"

namespace kit {
namespace {

// Every page reads as zeros before it is written, through every way in, and keeps what is written to it; a page
// cleared on first use is not cleared again. On the heap, over bytes that were not zero, so a page read without
// being cleared shows.
TEST(VideoMemory, EveryPageReadsAsZerosUntilWrittenAndKeepsWhatIsWritten) {
  alignas(VideoMemory) unsigned char storage[sizeof(VideoMemory)];
  std::fill(std::begin(storage), std::end(storage), 0xAA);
  auto* video = new (storage) VideoMemory;
  const VideoMemory& read_only = *video;
  video->Char(3, 80, 25) = 'x';
  video->Attr(3, 80, 25) = 0x1F;
  for (int page = 0; page < VideoMemory::kPages; ++page) {
    const uint8_t* bytes = read_only.Page(page);
    for (int at = 0; at < VideoMemory::kPageBytes; ++at) {
      if (page == 3 && at >= kScreenBytes - 2 && at < kScreenBytes) continue;
      ASSERT_EQ(bytes[at], 0) << "page " << page << ", byte " << at;
    }
  }
  EXPECT_EQ(read_only.Char(3, 80, 25), 'x');
  EXPECT_EQ(read_only.Attr(3, 80, 25), 0x1F);
  EXPECT_EQ(video->Page(3)[VideoMemory::Offset(0, 80, 25)], 'x');  // the page's pointer sees the same cells
  EXPECT_EQ(read_only.Char(0, 1, 1), 0);
  video->~VideoMemory();
}

TEST(VideoMemory, ACopyHoldsTheSameCells) {
  auto video = std::make_unique<VideoMemory>();
  video->Char(1, 5, 7) = 'q';
  const VideoMemory copy = *video;
  EXPECT_EQ(copy.Char(1, 5, 7), 'q');
  EXPECT_EQ(copy.Attr(2, 1, 1), 0);
}

}  // namespace
}  // namespace kit
