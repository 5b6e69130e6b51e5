#include "tstreport/tstreport_program.h"

#include <map>
#include <optional>
#include <regex>

#include "base/shown_text.h"
#include "testfile/path_parts.h"
#include "tstreport/class_report.h"
#include "tstreport/csv_report.h"
#include "tstreport/html_report.h"
#include "tstreport/journal_collection.h"
#include "tstreport/test_lookup.h"
#include "tstreport/text_report.h"

namespace kit {
namespace {

const char* kRussianHelp =
    "Использование: tstreport [КЛЮЧИ] ЖУРНАЛ...\n"
    "\n"
    "Отчёт учителя по классному журналу tester (файлы CSV): как класс написал каждый тест\n"
    "(оценки, средний балл, разброс) и какие вопросы не сработали (слишком лёгкие, слишком\n"
    "трудные, плохо различают сильных и слабых, с ошибкой в ключе). Показатели — как в\n"
    "статистике тестов Moodle. Файлы тестов ищутся в папке журнала или в папке --tests.\n"
    "Отчёт выводится на экран; --csv и --html записывают его ещё и в файлы.\n"
    "\n"
    "Ключи:\n"
    "  --tests ПАПКА    где лежат файлы тестов (иначе — в папке журнала)\n"
    "  --test ФАЙЛ      только этот тест (ключ можно повторить)\n"
    "  --from ДАТА      попытки с этого дня (ГГГГ-ММ-ДД)\n"
    "  --to ДАТА        попытки по этот день включительно\n"
    "  --pupil ИМЯ      только этот ученик\n"
    "  --all            все попытки, а не только первая попытка каждого ученика\n"
    "  --marks ВЫБОР    какая попытка идёт в журнал оценок: first (первая, так и без\n"
    "                   ключа), last (последняя) или best (лучшая)\n"
    "  --csv ФАЙЛ       таблицы для LibreOffice Calc или Excel\n"
    "  --html ФАЙЛ      страница для печати, с диаграммами\n"
    "  --help           эта справка\n"
    "  --version        номер версии\n"
    "\n"
    "Код выхода: 0 — отчёт готов; 1 — в журналах нет подходящих попыток;\n"
    "2 — журнал не прочитан, файл отчёта не записан или неверный ключ.\n";

const char* kEnglishHelp =
    "Usage: tstreport [OPTIONS] JOURNAL...\n"
    "\n"
    "The teacher's report from tester's class journals (CSV files), in Russian: how the\n"
    "class did at each test (marks, mean score, spread) and which questions failed (too\n"
    "easy, too hard, telling strong pupils from weak ones poorly, a wrong key). The figures\n"
    "are those of Moodle's quiz statistics. Test files are looked up in the journal's\n"
    "folder or in --tests. The report goes to the terminal; --csv and --html also write it.\n"
    "\n"
    "Options:\n"
    "  --tests DIR      the folder of the test files (else the journal's folder)\n"
    "  --test FILE      only this test (may be given again)\n"
    "  --from DATE      attempts from this day on (YYYY-MM-DD)\n"
    "  --to DATE        attempts up to this day, included\n"
    "  --pupil NAME     only this pupil\n"
    "  --all            every attempt, not only each pupil's first\n"
    "  --marks CHOICE   the attempt the mark book shows: first (the default), last, best\n"
    "  --csv FILE       the tables for a spreadsheet\n"
    "  --html FILE      a printable page with charts\n"
    "  --help           this help\n"
    "  --version        the version\n"
    "\n"
    "Exit status: 0 the report was made; 1 no attempt matches; 2 a journal could not be\n"
    "read, a report file not written, or a wrong option.\n";

ProgramSpec TstreportSpec() {
  ProgramSpec spec;
  spec.name = "tstreport";
  spec.help_russian = kRussianHelp;
  spec.help_english = kEnglishHelp;
  spec.help_aliases = {"-h"};
  spec.takes_operands = true;
  for (const char* name : {"--tests", "--test", "--from", "--to", "--pupil", "--marks", "--csv", "--html"}) {
    spec.options.push_back({name, true});
  }
  spec.options.push_back({"--all", false});
  return spec;
}

bool IsDay(const std::string& text) {
  static const std::regex kDay(R"(\d{4}-\d{2}-\d{2})");
  return std::regex_match(text, kDay);
}

// The folder of `path`, "." for a name alone. Taken apart on the bytes: std::filesystem of mingw-w64 reads each
// byte of a narrow path as a character of its own and writes them back in UTF-8, so a Cyrillic folder came out
// another one and no test file was found in it.
std::string FolderOf(const std::string& path) {
  const std::string folder = SplitPath(path).folder;
  return folder.empty() ? "." : folder;
}

}  // namespace

ReportExit RunTstreport(const std::vector<std::string>& args, FileSystem& files, std::ostream& out, std::ostream& err,
                        Language language) {
  const CommandLine line = ReadCommandLine(TstreportSpec(), args, language, out, err);
  if (line.exit_code) return *line.exit_code == 0 ? ReportExit::kDone : ReportExit::kCannotRead;
  const auto refuse = [&err](const std::string& why) {
    err << "tstreport: " << ShownText(why) << "; справка: tstreport --help\n";
    return ReportExit::kCannotRead;
  };
  if (line.operands.empty()) return refuse("не назван ни один журнал");

  ReportFilter filter;
  for (const auto& [name, value] : line.options) {
    if (name == "--test") filter.tests.push_back(value);
    if (name == "--all") filter.every_attempt = true;
  }
  filter.from = line.Value("--from").value_or("");
  filter.to = line.Value("--to").value_or("");
  filter.pupil = line.Value("--pupil").value_or("");
  for (const std::string& day : {filter.from, filter.to}) {
    if (!day.empty() && !IsDay(day)) return refuse("дата " + day + " — не в виде ГГГГ-ММ-ДД");
  }
  if (const auto marks = line.Value("--marks")) {
    if (*marks == "first") {
      filter.marks = MarkChoice::kFirst;
    } else if (*marks == "last") {
      filter.marks = MarkChoice::kLast;
    } else if (*marks == "best") {
      filter.marks = MarkChoice::kBest;
    } else {
      return refuse("--marks " + *marks + ": нужно first, last или best");
    }
  }

  CollectedJournals collected = CollectJournals(files, line.operands, filter);
  for (const std::string& journal : collected.unreadable) {
    err << "tstreport: " << ShownText(journal) << ": не удаётся прочитать журнал\n";
  }

  // Each test is read once, from the folder given or from that of the first journal that names it.
  const std::optional<std::string> tests_folder = line.Value("--tests");
  std::map<std::string, std::optional<TestOnFile>> tests;
  for (const CollectedAttempt& attempt : collected.attempts) {
    const std::string& name = attempt.entry.test_file;
    if (tests.count(name)) continue;
    std::optional<TestOnFile> test = LookUpTest(files, tests_folder.value_or(FolderOf(*attempt.journal)), name);
    if (!test) err << "tstreport: " << ShownText(name) << ": файл теста не найден, вопросы — без текста\n";
    tests.emplace(name, std::move(test));
  }

  ClassReport report = BuildClassReport(collected.attempts, tests, filter);
  report.notes = collected.notes;
  for (const TestReport& test : report.tests) {
    if (!test.set_apart.empty()) {
      err << "tstreport: " << ShownText(test.test_file)
          << ": тест изменён после части попыток; не учтено попыток: " << test.set_apart.size() << "\n";
    }
  }
  if (report.tests.empty()) {
    err << "tstreport: в журналах нет попыток, подходящих под ключи\n";
    return collected.unreadable.empty() ? ReportExit::kNoAttempts : ReportExit::kCannotRead;
  }

  out << TextReport(report);
  bool written = true;
  const auto write = [&](const char* option, std::string (*output)(const ClassReport&)) {
    const std::optional<std::string> path = line.Value(option);
    if (path && !files.ReplaceFile(*path, output(report))) {
      err << "tstreport: " << ShownText(*path) << ": не удаётся записать файл\n";
      written = false;
    }
  };
  write("--csv", CsvReport);
  write("--html", HtmlReport);
  return written && collected.unreadable.empty() ? ReportExit::kDone : ReportExit::kCannotRead;
}

}  // namespace kit
