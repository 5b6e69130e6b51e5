#include "posix/colour_sequences.h"

#include <utility>

namespace kit {

const std::string& ColourSequences::operator[](int color) const {
  const auto at = static_cast<size_t>(color);
  if (!filled_[at]) {
    filled_[at] = true;
    if (fill_ && color < count_) sequences_[at] = fill_(color);
  }
  return sequences_[at];
}

std::string& ColourSequences::operator[](int color) {
  (void)std::as_const(*this)[color];  // filled in first: a read through it sees the terminal's own
  return sequences_[static_cast<size_t>(color)];
}

}  // namespace kit
