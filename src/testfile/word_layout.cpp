#include "testfile/word_layout.h"

#include "base/bounded_text.h"

namespace kit {

std::vector<std::string> SplitWords(std::string_view text, int first_slot) {
  std::vector<std::string> slots(1);
  int slot = first_slot;
  for (char ch : text) {
    if (slot <= kMaxWordSlots) AppendBounded(slots.back(), ch, kMaxWordLength);
    if (ch == ' ') {
      ++slot;
      // Past the last slot the characters have nowhere to go; the slot count stays at the last one.
      if (slot <= kMaxWordSlots) slots.emplace_back();
    }
  }
  return slots;
}

bool LineBreaker::BreaksBefore(size_t length, size_t next_length) {
  const int len = static_cast<int>(length);
  used_ += len;
  if ((used_ == width_ && used_ + static_cast<int>(next_length) > width_) || used_ > width_) {
    used_ = len;
    return true;
  }
  return false;
}

int LaidOutRows(const std::vector<std::string>& slots, int width) {
  LineBreaker breaker(width);
  int rows = 1;
  for (size_t k = 0; k < slots.size(); ++k) {
    const size_t next = k + 1 < slots.size() ? slots[k + 1].size() : 0;
    if (breaker.BreaksBefore(slots[k].size(), next)) ++rows;
  }
  return rows;
}

}  // namespace kit
