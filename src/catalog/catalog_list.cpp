#include "catalog/catalog_list.h"

#include "base/bounded_text.h"
#include "base/cp866.h"

namespace kit {
namespace {

constexpr int kHighlightBack = 2;
constexpr int kListBack = 1;

// Goes on at the start of the next list line. The line is started on blue: when the list is longer than its area,
// the line that scrolls in must not take the highlight's green past the entry's characters.
void StartListLine(Console& console) {
  console.SetBackColor(kListBack);
  console.WriteLine();
}

}  // namespace

std::string CountLineText(int test_count) {
  const std::string number = std::to_string(test_count);
  const int last_digit = test_count % 10;
  if (test_count >= 5 && test_count <= 20) return std::string("Найдено "_cp) + number + std::string(" тестов."_cp);
  if (last_digit == 1) return std::string("Найден "_cp) + number + std::string(" тест."_cp);
  if (last_digit >= 2 && last_digit <= 4) return std::string("Найдено "_cp) + number + std::string(" теста."_cp);
  return std::string("Найдено "_cp) + number + std::string(" тестов."_cp);
}

std::vector<std::string> LayOutEntry(int number, const std::string& comment) {
  std::vector<std::string> cells{" " + std::to_string(number) + ". ", ""};
  for (char c : comment) {
    AppendBounded(cells.back(), c, kMaxCellLength);
    if (c == ' ') {
      if (cells.size() == kMaxEntryCells) break;  // the words beyond the last cell are dropped
      cells.emplace_back();
    }
  }
  return cells;
}

void DrawCatalogList(Console& console, const std::vector<std::string>& comments, int highlighted) {
  for (size_t i = 0; i < comments.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::vector<std::string> cells = LayOutEntry(number, comments[i]);
    int line_length = 0;
    for (size_t p = 0; p < cells.size(); ++p) {
      const int length = static_cast<int>(cells[p].size());
      const int next_length = p + 1 < cells.size() ? static_cast<int>(cells[p + 1].size()) : 0;
      line_length += length;
      // A cell that would end right at the last column moves down when a word follows it.
      if (line_length == kListLineLength && line_length + next_length > kListLineLength) {
        StartListLine(console);
        line_length = length;
      }
      if (line_length > kListLineLength) {
        StartListLine(console);
        line_length = length;
      }
      console.SetBackColor(number == highlighted ? kHighlightBack : kListBack);
      console.WriteText(cells[p]);
    }
    StartListLine(console);
  }
}

}  // namespace kit
