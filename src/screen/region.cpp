#include "screen/region.h"

#include <cstring>
#include <new>

#include "base/program_exit.h"

namespace kit {

uint16_t RegionSize(int x1, int y1, int x2, int y2) { return static_cast<uint16_t>((y2 - y1 + 1) * (x2 - x1 + 1) * 2); }

std::vector<uint8_t> NewRegionBuffer(Rect rect) {
  try {
    return std::vector<uint8_t>(RegionSize(rect));
  } catch (const std::bad_alloc&) {
    RaiseRuntimeError(kErrorOutOfMemory, "нет памяти для сохранения части экрана");
  }
}

void SaveRegion(Console& console, Rect rect, std::vector<uint8_t>& buffer) {
  const auto row_bytes = static_cast<size_t>(rect.x2 - rect.x1 + 1) * 2;
  if (buffer.size() < RegionSize(rect)) buffer.resize(RegionSize(rect));
  const int page = console.CurrentPage();
  for (int row = rect.y1; row <= rect.y2; ++row) {
    std::memcpy(buffer.data() + static_cast<size_t>(row - rect.y1) * row_bytes,
                console.Video().Page(page) + VideoMemory::Offset(0, rect.x1, row), row_bytes);
  }
}

void RestoreRegion(Console& console, Rect rect, const std::vector<uint8_t>& buffer) {
  const auto row_bytes = static_cast<size_t>(rect.x2 - rect.x1 + 1) * 2;
  const int page = console.CurrentPage();
  if (buffer.size() < RegionSize(rect)) return;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    std::memcpy(console.Video().Page(page) + VideoMemory::Offset(0, rect.x1, row),
                buffer.data() + static_cast<size_t>(row - rect.y1) * row_bytes, row_bytes);
  }
  console.SetVideoPage(page);
}

}  // namespace kit
