#include "tstcheck/catalog_checks.h"

#include <algorithm>

#include "catalog/find_test_files.h"
#include "engine/line_kind.h"
#include "engine/test_file_reader.h"
#include "platform/shown_text.h"
#include "tstcheck/report.h"

namespace kit {
namespace {

bool EndsWithTst(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return tail == ".tst";
}

std::string WithoutTrailingBlanks(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

std::optional<std::string> ListingProblem(const std::string& name, const std::vector<std::string>& listed) {
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) return std::nullopt;
  if (!EndsWithTst(name)) return "tester не покажет этот файл в списке тестов: его имя не оканчивается на «.tst»";
  if (!name.empty() && name.front() == '.') {
    return "tester не покажет этот файл в списке тестов: его имя начинается с точки";
  }
  if (listed.size() >= kMaxFoundTestFiles) {
    return "tester не покажет этот файл в списке тестов: в папке больше " + std::to_string(kMaxFoundTestFiles) +
           " тестов, а в список попадают первые по имени";
  }
  return "tester не покажет этот файл в списке тестов";
}

std::optional<std::string> ReadFirstDescription(const std::string& path) {
  TestFileReader reader;
  if (!reader.Open(path)) return std::nullopt;
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    if (KindOfLine(line) == LineKind::kDescription) return std::string(LineRest(line));
  }
  return std::nullopt;
}

std::vector<ListedTest> ListTests(const std::string& directory) {
  std::vector<ListedTest> tests;
  const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (const std::string& name : FindTestFiles(directory.empty() ? "." : directory)) {
    tests.emplace_back(name, ReadFirstDescription(prefix + name));
  }
  return tests;
}

std::vector<Finding> SameDescriptionFindings(const std::string& name, const std::string& description, int line,
                                             const std::vector<ListedTest>& listed) {
  std::vector<Finding> findings;
  const std::string own = WithoutTrailingBlanks(description);
  if (own.empty()) return findings;
  for (const auto& [other, other_description] : listed) {
    if (other == name || !other_description || WithoutTrailingBlanks(*other_description) != own) continue;
    findings.push_back({line, Severity::kWarning,
                        "такое же описание у файла «" + ShownText(other) + "»: в списке тестов их не различить"});
  }
  return findings;
}

}  // namespace kit
