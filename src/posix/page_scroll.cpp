#include "posix/page_scroll.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr size_t kRowBytes = kColumns * 2;

// A hash of a row, so that rows are compared as one number each: 25 x 24 pairs for every shift.
uint64_t RowHash(const uint8_t* cells, int row) {
  // Two words at a time in two lanes, so that the multiplications of one lane wait less on those before.
  uint64_t even = 0xcbf29ce484222325ULL;
  uint64_t odd = 0x84222325cbf29ce4ULL;
  const uint8_t* at = cells + static_cast<size_t>(row - 1) * kRowBytes;
  for (size_t i = 0; i < kRowBytes; i += 16) {
    uint64_t first = 0;
    uint64_t second = 0;
    std::memcpy(&first, at + i, 8);
    std::memcpy(&second, at + i + 8, 8);
    even = (even ^ first) * 0x100000001b3ULL;
    odd = (odd ^ second) * 0x100000001b3ULL;
    even ^= even >> 29;
    odd ^= odd >> 29;
  }
  return even ^ (odd * 0x9E3779B97F4A7C15ULL);
}

struct Candidate {
  PageScroll scroll;
  int gain = 0;  // rows that the move gets right and that were not right before
};

}  // namespace

std::vector<PageScroll> LikelyScrolls(const uint8_t* before, const uint8_t* after, int count) {
  // A row the same on both pages has the same hash on both: only the rows that changed are hashed twice.
  std::array<uint64_t, kRows + 1> old_rows{};
  std::array<uint64_t, kRows + 1> new_rows{};
  int changed = 0;
  for (int row = 1; row <= kRows; ++row) {
    const size_t at = static_cast<size_t>(row - 1) * kRowBytes;
    old_rows[static_cast<size_t>(row)] = RowHash(before, row);
    if (std::memcmp(before + at, after + at, kRowBytes) == 0) {
      new_rows[static_cast<size_t>(row)] = old_rows[static_cast<size_t>(row)];
    } else {
      new_rows[static_cast<size_t>(row)] = RowHash(after, row);
      changed += new_rows[static_cast<size_t>(row)] != old_rows[static_cast<size_t>(row)];
    }
  }
  std::vector<Candidate> found;
  if (changed < 2) return {};
  // A run of moved rows gains only where it holds a changed row that is an old row moved: only the shifts that
  // take some changed row to an old one are worth going through.
  std::array<bool, 2 * kRows> worth{};  // by shift + kRows
  bool any = false;
  for (int row = 1; row <= kRows; ++row) {
    const uint64_t hash = new_rows[static_cast<size_t>(row)];
    if (hash == old_rows[static_cast<size_t>(row)]) continue;
    for (int old_row = 1; old_row <= kRows; ++old_row) {
      if (old_rows[static_cast<size_t>(old_row)] != hash) continue;
      const int index = old_row - row + kRows;
      worth[static_cast<size_t>(index)] = true;
      any = true;
    }
  }
  if (!any) return {};
  for (int shift = -(kRows - 1); shift <= kRows - 1; ++shift) {
    const int index = shift + kRows;
    if (!worth[static_cast<size_t>(index)]) continue;
    // Rows r of the new page that are row r + shift of the old one, in runs of consecutive rows.
    int run_first = 0;
    int run_gain = 0;
    const int first_row = std::max(1, 1 - shift);
    const int last_row = std::min(kRows, kRows - shift);
    for (int row = first_row; row <= last_row + 1; ++row) {
      const int old_row = row + shift;  // the row it came from
      const bool moved =
          row <= last_row && new_rows[static_cast<size_t>(row)] == old_rows[static_cast<size_t>(old_row)];
      if (moved) {
        if (run_first == 0) run_first = row;
        run_gain += new_rows[static_cast<size_t>(row)] != old_rows[static_cast<size_t>(row)];
        continue;
      }
      if (run_first != 0 && run_gain > 0) {
        // The region holds the run where it ends up and where it came from.
        const int run_last = row - 1;
        const PageScroll scroll =
            shift > 0 ? PageScroll{run_first, run_last + shift, shift} : PageScroll{run_first + shift, run_last, shift};
        found.push_back({scroll, run_gain});
      }
      run_first = 0;
      run_gain = 0;
    }
  }
  // The most rows gained first; of equal gains the smaller move, which the terminal does in fewer bytes.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.gain != b.gain) return a.gain > b.gain;
    return std::abs(a.scroll.shift) < std::abs(b.scroll.shift);
  });
  std::vector<PageScroll> best;
  for (size_t i = 0; i < found.size() && static_cast<int>(i) < count; ++i) best.push_back(found[i].scroll);
  return best;
}

std::array<uint8_t, kScreenBytes> ScrolledPage(const uint8_t* before, const uint8_t* after, const PageScroll& scroll,
                                               int fill) {
  std::array<uint8_t, kScreenBytes> page{};
  std::memcpy(page.data(), before, kScreenBytes);
  const auto row_at = [](uint8_t* cells, int row) { return cells + static_cast<size_t>(row - 1) * kRowBytes; };
  const int moved = scroll.last - scroll.first + 1 - std::abs(scroll.shift);
  if (scroll.shift > 0) {
    std::memcpy(row_at(page.data(), scroll.first),
                before + static_cast<size_t>(scroll.first + scroll.shift - 1) * kRowBytes,
                static_cast<size_t>(moved) * kRowBytes);
  } else {
    std::memcpy(row_at(page.data(), scroll.first - scroll.shift),
                before + static_cast<size_t>(scroll.first - 1) * kRowBytes, static_cast<size_t>(moved) * kRowBytes);
  }
  const int new_first = scroll.shift > 0 ? scroll.last - scroll.shift + 1 : scroll.first;
  for (int row = new_first; row < new_first + std::abs(scroll.shift); ++row) {
    uint8_t* cells = row_at(page.data(), row);
    const uint8_t* wanted = after + static_cast<size_t>(row - 1) * kRowBytes;
    for (size_t i = 0; i < kRowBytes; i += 2) {
      if (fill >= 0) {
        cells[i] = ' ';
        cells[i + 1] = static_cast<uint8_t>(fill);
      } else {
        // Nothing known of these cells: unlike what is wanted, so each is drawn.
        cells[i] = static_cast<uint8_t>(wanted[i] ^ 0xFF);
        cells[i + 1] = wanted[i + 1];
      }
    }
  }
  return page;
}

}  // namespace kit
