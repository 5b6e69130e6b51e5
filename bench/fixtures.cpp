#include "fixtures.h"

#include <cstdio>
#include <vector>

#include "base/cp866.h"

namespace kit::bench {
namespace {

// Lines of a test file end with CR LF, as DOS editors write them.
void AddLine(std::string& file, const std::string& utf8) {
  file += Utf8ToCp866(utf8);
  file += "\r\n";
}

// Words of a school test, for texts that differ from line to line as real ones do.
constexpr const char* kWords[] = {
    "история",  "России",    "в",        "девятнадцатом", "веке",    "и",        "реформы",    "Петра",
    "алгебра",  "уравнения", "второй",   "степени",       "для",     "восьмого", "класса",     "география",
    "материки", "океаны",    "климат",   "биология",      "клетка",  "растения", "физика",     "движение",
    "сила",     "тяжести",   "химия",    "вещества",      "реакции", "по",       "литература", "поэзия",
    "Пушкина",  "проза",     "Толстого", "контрольная",   "работа"};
constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);

// About `length` characters of words, chosen by `seed`.
std::string Varied(int seed, int length) {
  std::string text;
  unsigned state = static_cast<unsigned>(seed) * 2654435761U + 12345U;
  while (static_cast<int>(text.size()) / 2 < length) {  // the words are Cyrillic: two UTF-8 bytes a letter
    state = state * 1103515245U + 12345U;
    if (!text.empty()) text += ' ';
    text += kWords[(state >> 16) % kWordCount];
  }
  return text;
}

}  // namespace

std::string VariedDescription(int number) {
  // One in four takes two lines of the catalog; the rest from a few words to most of a line.
  const int length = number % 4 == 0 ? 90 + number % 30 : 12 + (number * 17) % 55;
  return Varied(number, length);
}

std::string OneLineDescription(int number) {
  // At most about 55 columns: the peers' menus of 80 columns show such a text whole.
  return Varied(number + 100, 8 + (number * 13) % 38);
}

std::string ListTest(const std::string& description, int questions, int options, size_t min_bytes) {
  std::string file;
  AddLine(file, "~" + description);
  for (int q = 1; q <= questions; ++q) {
    AddLine(file, "#Вопрос номер " + std::to_string(q) + ": " + Varied(q, 20 + q % 40) + "?");
    for (int k = 1; k <= options; ++k) {
      // Options differ from question to question, as real ones do, and some take two lines.
      AddLine(file, "!" + Varied(q * 31 + k, k % 7 == 0 ? 80 : 8 + (q + k * 5) % 40));
      AddLine(file, k == 1 ? "@1" : "@0");
    }
    AddLine(file, "-");
  }
  // Filler after the last question: text lines that no reader takes for anything.
  const std::string filler = Utf8ToCp866("Пояснение к тесту, строка для объёма файла; её никто не читает.") + "\r\n";
  while (file.size() < min_bytes) file += filler;
  return file;
}

std::string MixedTest() {
  std::string file;
  AddLine(file, "~Смешанный тест");
  AddLine(file, "#Какой город является столицей Франции?");
  AddLine(file, "!Лион");
  AddLine(file, "@0");
  AddLine(file, "!Париж");
  AddLine(file, "@2");
  AddLine(file, "-");
  AddLine(file, "#Сколько будет дважды два?");
  AddLine(file, "!Четыре");
  AddLine(file, "@1");
  AddLine(file, "!Пять");
  AddLine(file, "@0");
  AddLine(file, "-");
  AddLine(file, "#Напишите название столицы Италии.");
  AddLine(file, "?Рим");
  AddLine(file, "@3");
  AddLine(file, "-");
  return file;
}

std::string TypedTest() {
  std::string file;
  AddLine(file, "~Тест с ответом словом");
  AddLine(file, "t5");
  AddLine(file, "#Напишите название столицы Италии.");
  AddLine(file, "?Рим");
  AddLine(file, "@3");
  AddLine(file, "-");
  return file;
}

void WriteLargeCatalog(const e2e::TempDir& directory, int count, size_t bytes) {
  WriteCatalog(directory, count, bytes, VariedDescription);
}

void WriteCatalog(const e2e::TempDir& directory, int count, size_t bytes, std::string (*description)(int)) {
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "test%02d.tst", i);
    directory.WriteFile(name, ListTest(description(i), 1, 4, bytes));
  }
}

std::vector<std::string> PagedOptionTexts(int options) {
  std::vector<std::string> texts;
  for (int k = 1; k <= options; ++k) {
    // One in four takes two rows of the answer area (77 columns each), the rest from a word to most of a row.
    texts.push_back(Varied(k * 7 + 3, k % 4 == 0 ? 75 + k % 20 : 4 + (k * 11) % 50));
  }
  return texts;
}

std::string PagedOptionsTest(int options) {
  std::string file;
  AddLine(file, "~Тест с длинным списком ответов");
  // A question of four rows leaves the answer area thirteen.
  AddLine(file, "#" + Varied(5, 200) + "?");
  const std::vector<std::string> texts = PagedOptionTexts(options);
  for (size_t k = 0; k < texts.size(); ++k) {
    AddLine(file, "!" + texts[k]);
    AddLine(file, k == 0 ? "@1" : "@0");
  }
  AddLine(file, "-");
  return file;
}

std::vector<std::string> CommentaryTextLines(int file_lines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= file_lines; ++i) {
    // Lines of a few words to several screen lines, and one blank, as a teacher writes them.
    if (i % 11 == 6) lines.emplace_back();
    else lines.push_back(Varied(i * 5 + 1, i % 3 == 0 ? 120 + i % 50 : 10 + (i * 23) % 60) + ".");
  }
  return lines;
}

std::string PagedCommentaryTest(int file_lines) {
  std::string file;
  AddLine(file, "~Тест с длинным комментарием");
  AddLine(file, "#Сколько будет дважды два?");
  AddLine(file, "!Четыре");
  AddLine(file, "@1");
  AddLine(file, "!Пять");
  AddLine(file, "@0");
  AddLine(file, "-");
  AddLine(file, "^1");
  for (const std::string& line : CommentaryTextLines(file_lines)) AddLine(file, line);
  AddLine(file, "-");
  return file;
}

}  // namespace kit::bench
