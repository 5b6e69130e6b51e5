#include "fixtures.h"

#include <cstdio>

#include "base/cp866.h"

namespace kit::bench {
namespace {

// Lines of a test file end with CR LF, as DOS editors write them.
void AddLine(std::string& file, const std::string& utf8) {
  file += Utf8ToCp866(utf8);
  file += "\r\n";
}

}  // namespace

std::string ListTest(const std::string& description, int questions, int options, size_t min_bytes) {
  std::string file;
  AddLine(file, "~" + description);
  for (int q = 1; q <= questions; ++q) {
    AddLine(file, "#Вопрос номер " + std::to_string(q) + ": какой из вариантов ответа верен?");
    for (int k = 1; k <= options; ++k) {
      AddLine(file, "!Вариант ответа " + std::to_string(k));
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
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "test%02d.tst", i);
    directory.WriteFile(name, ListTest("Большой тест номер " + std::to_string(i), 1, 4, bytes));
  }
}

}  // namespace kit::bench
