// The Windows programs under Wine in a pseudo-terminal: Wine's console draws the program's screen buffer into the
// terminal, so the screens are checked cell for cell as on Linux.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/captured_run.h"
#include "tester_screens.h"

namespace kit::e2e {
namespace {

// Wine's first start in a prefix brings up its services; later ones are quicker, but never as quick as Linux.
constexpr Duration kWineTimeout{60000};

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Wine's console writes the buffer's plain attribute (grey on black) as the terminal's own colours, and repaints
// a run of blanks in whatever colour it set last: what the program put there is seen in the glyphs and in the
// colours of every cell that is not a blank. These two turn a screen and a pattern into those terms.
ScreenSnapshot AsWineShows(ScreenSnapshot screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      Cell& cell = screen.At(column, row);
      if (cell.fore == kDefaultColor) cell.fore = 7;
      if (cell.back == kDefaultColor) cell.back = 0;
    }
  }
  return screen;
}

ScreenSnapshot BlanksOfAnyColour(ScreenSnapshot pattern) {
  for (int row = 1; row <= pattern.rows(); ++row) {
    for (int column = 1; column <= pattern.columns(); ++column) {
      Cell& cell = pattern.At(column, row);
      if (cell.glyph == " ") cell.fore = cell.back = kAnyColor;
    }
  }
  return pattern;
}

// Waits for the title screen: every glyph in place, every character in its colours.
testing::AssertionResult WaitForWineTitle(PtySession& tester, ScreenSnapshot& shown) {
  const testing::AssertionResult drawn = tester.WaitUntil(
      [](const ScreenSnapshot& screen) {
        const ScreenSnapshot page = AsWineShows(screen);
        return bool(MatchesPattern(BlanksOfAnyColour(TitleScreenPattern(page.RowText(1))), page));
      },
      "the title screen", kWineTimeout);
  if (!drawn) {
    const ScreenSnapshot page = AsWineShows(tester.Screen());
    return testing::AssertionFailure()
           << MatchesPattern(BlanksOfAnyColour(TitleScreenPattern(page.RowText(1))), page).message() << "\n"
           << drawn.message();
  }
  const testing::AssertionResult settled = tester.WaitForQuiet();
  if (!settled) return settled;
  shown = AsWineShows(tester.Screen());
  return testing::AssertionSuccess();
}

// The capitals test in UTF-8 with CR LF: a list question for 2 points, a typed one for 3, no commentary.
constexpr const char* kCapitalsTest =
    "~Столицы Европы\r\n#Какой город является столицей Франции?\r\n!Лион\r\n@0\r\n!Париж\r\n@2\r\n-\r\n"
    "#Напишите название столицы Италии.\r\n?Рим\r\n@3\r\n-\r\n";

// The capitals test taken by `pupil` in `tester` (tester.exe started in a pseudo-terminal), from the title screen
// to the program's end, both answers right: 5 points.
void TakeTheCapitalsTest(PtySession& tester, const std::string& pupil) {
  ASSERT_TRUE(tester.WaitForText("Программа тестирования", kWineTimeout));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Фамилия и имя"));
  tester.Send(pupil);
  ASSERT_TRUE(tester.WaitForText(pupil));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Столицы Европы"));
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Вопрос N1."));
  tester.Send(std::string(key::kDown) + std::string(key::kEnter));
  ASSERT_TRUE(tester.WaitForText("Вопрос N2."));
  tester.Send("Рим");
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForText("Ваш итоговый балл: 5"));
  tester.Send(key::Alt("x"));
  ASSERT_TRUE(tester.WaitForText(kExitQuestion));
  tester.Send("l");
  ASSERT_TRUE(tester.WaitForExitCode(0, kWineTimeout));
}

std::string Repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// tools/wine-run, the prefix of this run and the programs, as the Windows build's ctest names them.
struct WineSetup {
  std::string runner = Setting("KIT_WINE_RUN");
  std::string prefix = Setting("KIT_WINE_PREFIX");
  std::string tester = Setting("KIT_WINDOWS_TESTER");
  std::string tstcheck = Setting("KIT_WINDOWS_TSTCHECK");
  std::string grader = Setting("KIT_WINDOWS_GRADER");
  std::string tstreport = Setting("KIT_WINDOWS_TSTREPORT");
  std::string tstprint = Setting("KIT_WINDOWS_TSTPRINT");
  std::string unit_tests = Setting("KIT_WINDOWS_UNIT_TESTS");
  bool Named() const { return !runner.empty(); }
};

class TesterUnderWine : public testing::Test {
 protected:
  void SetUp() override {
    if (!setup_.Named()) GTEST_SKIP() << "run by the Windows build's ctest, which names Wine and the programs";
    // Named but not there is a broken setup, not a reason to skip.
    for (const std::string& program :
         {setup_.tester, setup_.tstcheck, setup_.grader, setup_.tstreport, setup_.tstprint, setup_.unit_tests}) {
      ASSERT_TRUE(std::filesystem::exists(program)) << "not built: \"" << program << "\"";
    }
    ASSERT_FALSE(setup_.prefix.empty());
  }

  // How to start `program` (a .exe) under Wine in the test's folder.
  LaunchOptions Under(const std::string& program, std::vector<std::string> args = {}) {
    LaunchOptions options;
    options.program = setup_.runner;
    options.args = {"--prefix", setup_.prefix, program};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.working_directory = dir_.path();
    return options;
  }

  std::unique_ptr<PtySession> Start() { return std::make_unique<PtySession>(Under(setup_.tester)); }

  // Copies a sample test from the repository into the test's folder.
  void UseSample(const std::string& name) { dir_.CopyIn(std::filesystem::path(ExamplesDir()) / name, name); }

  WineSetup setup_;
  TempDir dir_;
};

TEST_F(TesterUnderWine, DrawsTheTitleScreenCellForCell) {
  auto tester = Start();
  ScreenSnapshot title;
  ASSERT_TRUE(WaitForWineTitle(*tester, title));
  EXPECT_FALSE(tester->CursorVisible());
  EXPECT_NE(title.Text(19, 1, 3), "   ") << title.Dump();
}

TEST_F(TesterUnderWine, AltXAsksAndTheRussianYesEnds) {
  auto tester = Start();
  ScreenSnapshot title;
  ASSERT_TRUE(WaitForWineTitle(*tester, title));

  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  ASSERT_TRUE(tester->WaitUntil(
      [](const ScreenSnapshot& shown) {
        const ScreenSnapshot screen = AsWineShows(shown);
        return SpanIs(screen, 26, 11, "Закончить", 15, 4) && SpanIs(screen, 37, 12, "Н", 14, 2) &&
               SpanIs(screen, 38, 12, "ет", 15, 2) && SpanIs(screen, 43, 12, "Д", 14, 4) &&
               SpanIs(screen, 2, 25, "Выход", 0, 7) && SpanIs(screen, 23, 10, "╔═══", 15, 4);
      },
      "the exit dialog in its colours, \"Нет\" selected"));

  // 'н' says No and gives the title screen back; Alt+X again, and 'д' ends the program.
  tester->Send("н");
  ASSERT_TRUE(tester->WaitForTextGone(kExitQuestion));
  ASSERT_TRUE(tester->WaitUntil(
      [&](const ScreenSnapshot& screen) { return bool(MatchesPattern(BlanksOfAnyColour(title), AsWineShows(screen))); },
      "the title screen back"));
  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
}

TEST_F(TesterUnderWine, AltWithTheRussianLetterAsksToo) {
  auto tester = Start();
  ScreenSnapshot title;
  ASSERT_TRUE(WaitForWineTitle(*tester, title));
  tester->Send(key::Alt("ч"));  // the key of X on the Russian layout
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  // Wine's console holds a lone Esc from the terminal for the rest of a sequence: No is said with 'н' here.
  tester->Send("н");
  ASSERT_TRUE(tester->WaitForTextGone(kExitQuestion));
  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
}

// Tester turns the break check off, as on Linux: Ctrl+C is a key like any other there and ends nothing.
TEST_F(TesterUnderWine, CtrlCIsAnOrdinaryKeyInTester) {
  auto tester = Start();
  ScreenSnapshot title;
  ASSERT_TRUE(WaitForWineTitle(*tester, title));
  tester->Send(std::string(key::kCtrlC) + std::string(key::kCtrlC));
  ASSERT_TRUE(tester->WaitForQuiet(Duration{1000}));
  ASSERT_TRUE(tester->Running()) << tester->exit_status()->Describe();
  EXPECT_TRUE(MatchesPattern(BlanksOfAnyColour(title), AsWineShows(tester->Screen())));
  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
}

// Started from the command prompt, as a teacher trying the zip would: the prompt's own text is there again after
// the program, with the exit screen after it, and the program's page is gone.
TEST_F(TesterUnderWine, GivesTheCommandPromptsScreenBack) {
  dir_.CopyIn(setup_.tester, "tester.exe");
  LaunchOptions options = Under("cmd", {"/c", "echo BEFORE-THE-TESTER & tester.exe & echo AFTER-THE-TESTER"});
  options.rows = 30;  // room for the prompt's line above the exit screen
  PtySession prompt(options);
  ASSERT_TRUE(prompt.WaitForText("Программа тестирования", kWineTimeout));
  ASSERT_TRUE(prompt.WaitForQuiet());
  prompt.Send(key::Alt("x"));
  ASSERT_TRUE(prompt.WaitForText(kExitQuestion));
  prompt.Send("д");
  ASSERT_TRUE(prompt.WaitForExitCode(0, kWineTimeout));
  const ScreenSnapshot screen = prompt.Screen();
  EXPECT_TRUE(screen.Contains("BEFORE-THE-TESTER")) << screen.Dump();
  EXPECT_TRUE(screen.Contains("V. 2.0.")) << "the exit screen on the prompt's buffer: " << screen.Dump();
  EXPECT_TRUE(screen.Contains("AFTER-THE-TESTER")) << screen.Dump();
  EXPECT_FALSE(screen.Contains("Программа тестирования")) << screen.Dump();
  EXPECT_FALSE(screen.Contains(kExitQuestion)) << screen.Dump();
}

TEST_F(TesterUnderWine, TakesASampleTestAndWritesTheResultFile) {
  UseSample("russian.tst");  // Windows-1251, no commentary: the score goes to rezult.txt
  auto tester = Start();
  ASSERT_TRUE(tester->WaitForText("Программа тестирования", kWineTimeout));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Правописание: безударные гласные"));
  tester->Send(key::kEnter);

  // The first option of each of the seven questions: two of them are right, one point each.
  for (int question = 1; question <= 7; ++question) {
    ASSERT_TRUE(tester->WaitForText("Вопрос N" + std::to_string(question) + "."));
    if (question == 1) {
      ASSERT_TRUE(tester->WaitForQuiet());
      const ScreenSnapshot first = AsWineShows(tester->Screen());
      EXPECT_EQ(first.Find("russian.tst").second, 2) << first.Dump();
      EXPECT_TRUE(SpanIs(first, first.Find("russian.tst").first, 2, "russian.tst", 15, 1));
      EXPECT_TRUE(SpanIs(first, 3, 8, "1. вада", 15, 2)) << first.DumpColors();
      EXPECT_TRUE(SpanIs(first, 3, 9, "2. вода", 15, 1));
    }
    tester->Send(key::kEnter);
  }
  ASSERT_TRUE(tester->WaitForText("Ваш итоговый балл: 2"));
  ASSERT_TRUE(tester->WaitForQuiet());
  // "Ваш итоговый балл=2" in code page 866, CR LF.
  EXPECT_EQ(dir_.ReadFile("rezult.txt"), "\x82\xA0\xE8 \xA8\xE2\xAE\xA3\xAE\xA2\xEB\xA9 \xA1\xA0\xAB\xAB=2\r\n");

  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("l");  // the key of 'д' on the Latin layout
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
}

// A test whose file name the ANSI code page lacks, chosen, run and named on the question screen.
TEST_F(TesterUnderWine, RunsATestWithACyrillicFileName) {
  dir_.WriteFile("Столицы Европы.tst", kCapitalsTest);
  auto tester = Start();
  ASSERT_TRUE(tester->WaitForText("Программа тестирования", kWineTimeout));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Столицы Европы"));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Вопрос N1."));
  ASSERT_TRUE(tester->WaitForText("Столицы Европы.tst")) << "the file's name on the question screen";
  tester->Send(std::string(key::kDown) + std::string(key::kEnter));
  ASSERT_TRUE(tester->WaitForText("Вопрос N2."));
  tester->Send("Рим");
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Ваш итоговый балл: 5"));
  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("l");
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
  EXPECT_EQ(dir_.ReadFile("rezult.txt"), "\x82\xA0\xE8 \xA8\xE2\xAE\xA3\xAE\xA2\xEB\xA9 \xA1\xA0\xAB\xAB=5\r\n");
}

// Pasted letters behind the beeps of a full answer field: fifteen keys wait at most, as on Linux, so Alt+X typed
// after the paste soon asks. Unbounded, the paste kept it waiting for about twenty seconds.
TEST_F(TesterUnderWine, APasteIsCutToTheTypeAheadAndAltXSoonAsks) {
  dir_.WriteFile("capitals.tst", kCapitalsTest);
  LaunchOptions options = Under(setup_.tester);
  options.real_tunes = true;  // the beeps as long as they are: they are what the queued keys wait behind
  auto tester = std::make_unique<PtySession>(options);
  ASSERT_TRUE(tester->WaitForText("Программа тестирования", kWineTimeout));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Столицы Европы"));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Вопрос N1."));
  tester->Send(key::kEnter);
  ASSERT_TRUE(tester->WaitForText("Вопрос N2."));
  ASSERT_TRUE(tester->WaitForQuiet());
  tester->Send(Repeated("я", 200));
  // Alt+X pressed again after a while, as a user would, when it came while the buffer was full.
  bool asked = false;
  for (int attempt = 0; attempt < 4 && !asked; ++attempt) {
    tester->Send(key::Alt("x"));
    asked = tester->WaitForText(kExitQuestion, Duration{3000});
  }
  ASSERT_TRUE(asked) << tester->Dump();
  tester->Send("l");
  ASSERT_TRUE(tester->WaitForExitCode(0, kWineTimeout));
}

// The class journal kept by the real tester.exe: a row for each attempt, the pupil's Cyrillic name in it.
TEST_F(TesterUnderWine, TheJournalGetsARowForEachAttempt) {
  dir_.WriteFile("capitals.tst", kCapitalsTest);
  for (const std::string pupil : {"Иванова Мария", "Петров Кузьма"}) {
    PtySession tester(Under(setup_.tester, {"--journal", "журнал.csv"}));
    ASSERT_NO_FATAL_FAILURE(TakeTheCapitalsTest(tester, pupil));
  }
  const std::string journal = dir_.ReadFile("журнал.csv");
  ASSERT_TRUE(journal.starts_with("\xEF\xBB\xBF")) << "UTF-8 with its mark, as a spreadsheet opens it";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 3) << "the heading and two rows: " << journal;
  const size_t first = journal.find(";Иванова Мария;");
  const size_t second = journal.find(";Петров Кузьма;");
  ASSERT_NE(first, std::string::npos) << journal;
  ASSERT_NE(second, std::string::npos) << journal;
  EXPECT_LT(first, second);
  EXPECT_NE(journal.find(";capitals.tst;Столицы Европы;5;5;100;5;", first), std::string::npos) << journal;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "journal-unsent.csv"));
}

// grader.exe's screen in its colours, a mark, and Ctrl+C, which ends grader by its own rule (the break check on).
TEST_F(TesterUnderWine, GraderGivesTheMarkAndCtrlCEndsIt) {
  PtySession grader(Under(setup_.grader));
  const char kTPrompt[] = "Введите общее число вопросов в тесте T=";
  ASSERT_TRUE(grader.WaitForText(kTPrompt, kWineTimeout));
  ASSERT_TRUE(grader.WaitForQuiet());
  const ScreenSnapshot rules = AsWineShows(grader.Screen());
  EXPECT_TRUE(SpanIs(rules, 1, 3, "Требования к оценке:", 14, 5)) << rules.DumpColors();
  grader.Send(std::string("10") + std::string(key::kEnter) + "7" + std::string(key::kEnter));
  ASSERT_TRUE(grader.WaitForText("Ваша оценка - 4."));
  ASSERT_TRUE(grader.WaitForQuiet());
  const ScreenSnapshot mark = AsWineShows(grader.Screen());
  EXPECT_TRUE(SpanIs(mark, 1, 12, "Ваша оценка - 4.", 11, 5)) << mark.Dump();
  EXPECT_TRUE(SpanIs(mark, 1, 13, "Повторить программу? Да - 1; Нет - Любое другое число.", 15, 5)) << mark.Dump();
  grader.Send(key::kCtrlC);
  ASSERT_TRUE(grader.WaitForExitCode(130, kWineTimeout));
}

// A mistyped option from a shortcut: the window it was given waits for a key, so the message can be read.
TEST_F(TesterUnderWine, AWrongOptionIsShownUntilAKeyIsPressed) {
  PtySession tester(Under(setup_.tester, {"--jurnal", "x.csv"}));
  ASSERT_TRUE(tester.WaitForText("Нажмите любую клавишу", kWineTimeout));
  EXPECT_TRUE(tester.Screen().Contains("--jurnal")) << tester.Dump();
  ASSERT_TRUE(tester.WaitForQuiet(Duration{1000}));
  EXPECT_TRUE(tester.Running()) << "the window closed with the message unread";
  tester.Send(key::kEnter);
  ASSERT_TRUE(tester.WaitForExitCode(2, kWineTimeout));
}

// The help follows the display language of Windows (English in Wine's prefix), whatever LANG says, and names the
// Windows guide rather than a manual page.
TEST_F(TesterUnderWine, HelpIsInTheDisplayLanguageAndNamesTheWindowsGuide) {
  for (const std::string& program : {setup_.tester, setup_.grader}) {
    LaunchOptions options = Under(program, {"--help"});
    options.env = {{"LANG", "ru_RU.UTF-8"}};
    const CapturedRun run = RunWithoutTerminal(options, "/dev/null", kWineTimeout);
    ASSERT_TRUE(run.exit.has_value());
    EXPECT_EQ(run.exit->code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Usage: ")) << run.out;
    EXPECT_NE(run.out.find("windows-guide.txt"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("man "), std::string::npos) << run.out;
  }
}

// A test whose name the ANSI code page lacks, named on tstcheck's command line: read by its Unicode name (the
// narrow calls reported it missing).
TEST_F(TesterUnderWine, TstcheckReadsAFileWithACyrillicName) {
  dir_.WriteFile("Столицы Европы.tst", kCapitalsTest);
  const CapturedRun run = RunWithoutTerminal(Under(setup_.tstcheck, {"Столицы Европы.tst"}), "/dev/null", kWineTimeout);
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Столицы Европы.tst: итог проверки\r\n"), std::string::npos) << run.out;
}

// tstcheck on a console, as a teacher runs it: its Russian report and the Cyrillic names come out as written
// (through the C runtime they were garbled), and its own window (a double click) waits for a key at the end.
TEST_F(TesterUnderWine, TstcheckWritesTheConsoleInUnicode) {
  dir_.WriteFile("Столицы Европы.tst", kCapitalsTest);
  PtySession tstcheck(Under(setup_.tstcheck));
  ASSERT_TRUE(tstcheck.WaitForText("Столицы Европы.tst: итог проверки", kWineTimeout)) << tstcheck.Dump();
  EXPECT_TRUE(tstcheck.Screen().Contains("  наибольший балл: 5")) << tstcheck.Dump();
  ASSERT_TRUE(tstcheck.WaitForText("Нажмите любую клавишу"));
  tstcheck.Send(key::kEnter);
  ASSERT_TRUE(tstcheck.WaitForExitCode(0, kWineTimeout));
}

// The teacher's way on Windows: tester.exe keeps the journal in a Cyrillic folder, beside the test it ran (a
// Cyrillic name too); tstreport.exe, given the journal's path with backslashes, finds the test there and writes the
// report to the console's pipe and to its two files. The test was not found while the folder went through
// std::filesystem, which garbled it.
TEST_F(TesterUnderWine, TstreportReportsTheJournalTesterWroteInACyrillicFolder) {
  const std::string folder = "Класс 7а";
  std::filesystem::create_directory(dir_.path() / folder);
  dir_.WriteFile(folder + "/Столицы Европы.tst", kCapitalsTest);
  LaunchOptions in_folder = Under(setup_.tester, {"--journal", "журнал.csv"});
  in_folder.working_directory = dir_.path() / folder;
  {
    PtySession tester(in_folder);
    ASSERT_NO_FATAL_FAILURE(TakeTheCapitalsTest(tester, "Петров Кузьма"));
  }

  const CapturedRun run = RunWithoutTerminal(
      Under(setup_.tstreport,
            {folder + "\\журнал.csv", "--csv", folder + "\\отчёт.csv", "--html", folder + "\\отчёт.html"}),
      "/dev/null", kWineTimeout);
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->code, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the test file found beside the journal";
  for (const char* line : {"Тест: Столицы Европы (Столицы Европы.tst)\r\n",
                           "1. Какой город является столицей Франции?\r\n", "  Петров Кузьма "}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }

  const std::string csv = dir_.ReadFile(folder + "/отчёт.csv");
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFТест;Столицы Европы.tst;Столицы Европы\r\n"))
      << "UTF-8 with its mark, as a spreadsheet opens it, the test's row first: " << csv;
  for (const char* row : {"\r\n1;Какой город является столицей Франции?;1;", "\r\nПетров Кузьма;"}) {
    EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
  }
  const std::string page = dir_.ReadFile(folder + "/отчёт.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 200);
  for (const char* text : {"<meta charset=\"utf-8\">", "Столицы Европы.tst", "Какой город является столицей Франции?",
                           "Петров Кузьма", "</html>"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
}

// tstreport.exe on a console window of its own, as a shortcut starts it: the report in Unicode whatever the
// console's code page, and the window kept until a key, so that the teacher reads it.
TEST_F(TesterUnderWine, TstreportOnItsOwnConsoleShowsTheReportUntilAKey) {
  UseSample("journal-sample.csv");
  UseSample("capitals.tst");
  UseSample("arithmetic.tst");
  PtySession tstreport(Under(setup_.tstreport, {"journal-sample.csv"}));
  ASSERT_TRUE(tstreport.WaitForText("Нажмите любую клавишу", kWineTimeout)) << tstreport.Dump();
  const ScreenSnapshot screen = tstreport.Screen();
  EXPECT_TRUE(screen.Contains("Журнал оценок (первая попытка)")) << screen.Dump();
  EXPECT_TRUE(screen.Contains("Петров-Водкин Кузьма")) << screen.Dump();
  ASSERT_TRUE(tstreport.WaitForQuiet(Duration{1000}));
  EXPECT_TRUE(tstreport.Running()) << "the window closed with the report unread";
  tstreport.Send(key::kEnter);
  ASSERT_TRUE(tstreport.WaitForExitCode(0, kWineTimeout));
}

// tstprint.exe makes the page of a sample test (code page 866 in the sources) in a Cyrillic folder named with
// backslashes: the test's title, its questions, the teacher's key.
TEST_F(TesterUnderWine, TstprintMakesThePageOfASampleTest) {
  std::filesystem::create_directory(dir_.path() / "Тесты");
  dir_.CopyIn(std::filesystem::path(ExamplesDir()) / "capitals.tst", "Тесты/capitals.tst");
  const CapturedRun run = RunWithoutTerminal(
      Under(setup_.tstprint, {"Тесты\\capitals.tst", "-o", "Тесты\\столицы.html"}), "/dev/null", kWineTimeout);
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string page = dir_.ReadFile("Тесты/столицы.html");
  for (const char* text :
       {"<title>Столицы Европы</title>", "Какой город является столицей Франции?", "Париж", "<h2>Ключ</h2>"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
}

// The teacher's two programs answer --help (in the display language of Windows, English in Wine's prefix, whatever
// LANG says), --version, and a wrong option with exit code 2, as the others do.
TEST_F(TesterUnderWine, TstreportAndTstprintAnswerTheirCommandLine) {
  const struct {
    std::string program;
    std::string name;
    std::string arg;
    int code;
    std::string out_start;
    std::string err_start;
  } cases[] = {
      {setup_.tstreport, "tstreport", "--help", 0, "Usage: tstreport [OPTIONS] JOURNAL...\r\n", ""},
      {setup_.tstprint, "tstprint", "--help", 0, "Usage: tstprint TEST.tst -o PAGE.html", ""},
      {setup_.tstreport, "tstreport", "--version", 0, "tstreport " KIT_VERSION_TEXT "\r\n", ""},
      {setup_.tstprint, "tstprint", "--version", 0, "tstprint " KIT_VERSION_TEXT "\r\n", ""},
      {setup_.tstreport, "tstreport", "--jurnal", 2, "",
       "tstreport: unknown option '--jurnal'; see 'tstreport --help'"},
      {setup_.tstprint, "tstprint", "--pages", 2, "", "tstprint: unknown option '--pages'; see 'tstprint --help'"},
  };
  for (const auto& c : cases) {
    LaunchOptions options = Under(c.program, {c.arg});
    options.env = {{"LANG", "ru_RU.UTF-8"}};
    const CapturedRun run = RunWithoutTerminal(options, "/dev/null", kWineTimeout);
    ASSERT_TRUE(run.exit.has_value()) << c.name << " " << c.arg;
    EXPECT_EQ(run.exit->code, c.code) << c.name << " " << c.arg << ": " << run.err;
    EXPECT_TRUE(run.out.starts_with(c.out_start)) << c.name << " " << c.arg << ": " << run.out;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << c.name << " " << c.arg << ": " << run.err;
    if (c.out_start.empty()) {
      EXPECT_EQ(run.out, "") << c.name << " " << c.arg;
    }
    if (c.err_start.empty()) {
      EXPECT_EQ(run.err, "") << c.name << " " << c.arg;
    }
  }
}

// The unit tests of the console display need a console, which only a terminal gives Wine's programs.
TEST_F(TesterUnderWine, TheConsoleDisplaysUnitTestsPassOnAConsole) {
  PtySession tests(Under(setup_.unit_tests, {"--gtest_filter=ConsoleDisplayTest.*", "--gtest_brief=1"}));
  ASSERT_TRUE(tests.WaitForExitCode(0, kWineTimeout));
  const ScreenSnapshot screen = tests.Screen();
  EXPECT_TRUE(screen.Contains("PASSED")) << screen.Dump();
  EXPECT_FALSE(screen.Contains("SKIPPED")) << screen.Dump();
}

TEST_F(TesterUnderWine, WithoutAConsoleSaysSoOnStandardErrorAndEnds) {
  const CapturedRun run = RunWithoutTerminal(Under(setup_.tester), "/dev/null", kWineTimeout);
  ASSERT_TRUE(run.exit.has_value()) << "still running after " << kWineTimeout.count() << " ms";
  EXPECT_EQ(run.exit->code, 11) << run.exit->Describe();
  EXPECT_NE(run.err.find("tester: ошибка 11: "), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "rezult.txt"));
}

TEST_F(TesterUnderWine, TstcheckChecksTheSamplesOfItsFolder) {
  UseSample("capitals.tst");
  UseSample("russian.tst");
  const CapturedRun run = RunWithoutTerminal(Under(setup_.tstcheck), "/dev/null", kWineTimeout);
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("capitals.tst"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("russian.tst"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Столицы Европы"), std::string::npos) << "UTF-8 as on Linux: " << run.out;
}

// As the Windows zip has them: the guide as text beside the programs, which the help then names by its full path;
// without it, the help names the file alone.
TEST_F(TesterUnderWine, TstcheckHelpNamesTheGuideBesideIt) {
  dir_.CopyIn(setup_.tstcheck, "tstcheck.exe");
  const std::string program = (dir_.path() / "tstcheck.exe").string();
  const CapturedRun alone = RunWithoutTerminal(Under(program, {"--help"}), "/dev/null", kWineTimeout);
  ASSERT_TRUE(alone.exit.has_value());
  EXPECT_EQ(alone.exit->code, 0) << alone.err;
  EXPECT_NE(alone.out.find(" teachers-guide.txt"), std::string::npos) << alone.out;

  dir_.WriteFile("teachers-guide.txt", "# Как писать тесты\r\n");
  const CapturedRun beside = RunWithoutTerminal(Under(program, {"--help"}), "/dev/null", kWineTimeout);
  ASSERT_TRUE(beside.exit.has_value());
  EXPECT_EQ(beside.exit->code, 0) << beside.err;
  const size_t name = beside.out.find("\\teachers-guide.txt");
  ASSERT_NE(name, std::string::npos) << "the full path of the guide beside the program: " << beside.out;
  EXPECT_NE(beside.out.rfind(":\\", name), std::string::npos) << "a path with its drive: " << beside.out;
}

}  // namespace
}  // namespace kit::e2e
