#include "catalog/catalog_list.h"

#include "base/cp866.h"
#include "testfile/word_layout.h"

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
  // The number takes the first word slot; the description's words the slots after it.
  std::vector<std::string> cells = SplitWords(comment, 2);
  cells.insert(cells.begin(), " " + std::to_string(number) + ". ");
  return cells;
}

void DrawCatalogList(Console& console, const std::vector<std::string>& comments, int highlighted) {
  for (size_t i = 0; i < comments.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::vector<std::string> cells = LayOutEntry(number, comments[i]);
    LineBreaker breaker(kListLineLength);
    for (size_t p = 0; p < cells.size(); ++p) {
      const size_t next_length = p + 1 < cells.size() ? cells[p + 1].size() : 0;
      if (breaker.BreaksBefore(cells[p].size(), next_length)) StartListLine(console);
      console.SetBackColor(number == highlighted ? kHighlightBack : kListBack);
      console.WriteText(cells[p]);
    }
    StartListLine(console);
  }
}

}  // namespace kit
