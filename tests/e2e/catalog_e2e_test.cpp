// tester's catalog on a real terminal: tests in every encoding listed by their descriptions, the file-name
// pop-up, a folder without tests, a test that vanishes before it is opened, and a list longer than the screen.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tester_screens.h"

namespace kit::e2e {
namespace {

// Windows-1251 bytes of a short history test, CR LF line ends.
std::string HistoryIn1251() {
  // "~История России" / "#Когда была Куликовская битва?" / "?1380" / "@1" / "-"
  return "~\xC8\xF1\xF2\xEE\xF0\xE8\xFF \xD0\xEE\xF1\xF1\xE8\xE8\r\n"
         "#\xCA\xEE\xE3\xE4\xE0 \xE1\xFB\xEB\xE0 \xCA\xF3\xEB\xE8\xEA\xEE\xE2\xF1\xEA\xE0\xFF "
         "\xE1\xE8\xF2\xE2\xE0?\r\n?1380\r\n@1\r\n-\r\n";
}

// A folder with one test in each encoding: code page 866 with CR LF (the example), UTF-8 with LF, Windows-1251.
void WriteThreeTests(const TempDir& dir) {
  dir.CopyIn(std::filesystem::path(ExamplesDir()) / "capitals.tst", "1-capitals.tst");
  dir.WriteFile("2-physics.tst", "~Физика: механика\n#Что измеряется в ньютонах?\n!Сила\n@1\n!Масса\n@0\n-\n");
  dir.WriteFile("3-hist.tst", HistoryIn1251());
}

testing::AssertionResult OpenCatalog(PtySession& tester) {
  ScreenSnapshot title;
  testing::AssertionResult shown = WaitForTitleScreen(tester, title);
  if (!shown) return shown;
  tester.Send(key::kEnter);
  return testing::AssertionSuccess();
}

TEST(TesterCatalog, ListsTestsOfEveryEncodingByTheirDescriptions) {
  TempDir dir;
  WriteThreeTests(dir);
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText("Найдено 3 теста."));
  ASSERT_TRUE(tester->WaitForQuiet());
  const ScreenSnapshot list = tester->Screen();
  EXPECT_TRUE(SpanIs(list, 32, 1, "Найдено 3 теста.", 0, 7));
  EXPECT_TRUE(SpanIs(list, 2, 3, " 1. Столицы Европы", 15, 2));
  EXPECT_TRUE(SpanIs(list, 2, 4, " 2. Физика: механика", 15, 1));
  EXPECT_TRUE(SpanIs(list, 2, 5, " 3. История России", 15, 1));
  EXPECT_TRUE(SpanIs(list, 1, 25, " F1", 4, 7));

  tester->Send(key::kDown);
  EXPECT_TRUE(tester->WaitUntil(
      [](const ScreenSnapshot& screen) {
        return SpanIs(screen, 2, 4, " 2. Физика: механика", 15, 2) && SpanIs(screen, 2, 3, " 1. Столицы Европы", 15, 1);
      },
      "entry 2 highlighted"));

  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  EXPECT_TRUE(tester->WaitForExitCode(0));
  EXPECT_TRUE(tester->SettingsRestored());
}

TEST(TesterCatalog, AltFShowsTheFileNameAndAnyKeyGivesTheListBack) {
  TempDir dir;
  WriteThreeTests(dir);
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText(" 3. История России"));
  tester->Send(key::kPgDn);
  ASSERT_TRUE(tester->WaitUntil(
      [](const ScreenSnapshot& screen) { return bool(SpanIs(screen, 2, 5, " 3. История России", 15, 2)); },
      "entry 3 highlighted"));
  ASSERT_TRUE(tester->WaitForQuiet());
  const ScreenSnapshot list = tester->Screen();

  tester->Send(key::Alt("f"));
  ASSERT_TRUE(tester->WaitForText("Имя файла: 3-hist.tst"));
  ASSERT_TRUE(tester->WaitForQuiet());
  const ScreenSnapshot popup = tester->Screen();
  EXPECT_TRUE(SpanIs(popup, 29, 12, "Имя файла: 3-hist.tst", 15, 5));
  EXPECT_TRUE(SpanIs(popup, 1, 25, " Имя файла теста по комментарию", 0, 7));

  tester->Send(key::kEsc);
  EXPECT_TRUE(tester->WaitUntil([&](const ScreenSnapshot& screen) { return bool(SameLook(list, screen)); },
                                "the list back as it was"));
  tester->Send(key::kEnter);
  // The test run follows the scan; end the program the way its screens allow.
  tester->Send(key::Alt("x"));
  tester->Send("д");
  EXPECT_TRUE(tester->WaitForExit());
}

TEST(TesterCatalog, AltFShowsALongNameWholeInAWiderBox) {
  TempDir dir;
  dir.WriteFile("очень-длинное-имя-файла-теста.tst", "~Длинное имя\n#Вопрос\n-\n");
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText(" 1. Длинное имя"));
  tester->Send(key::Alt("f"));
  ASSERT_TRUE(tester->WaitForText("Имя файла: очень-длинное-имя-файла-теста.tst"));
  ASSERT_TRUE(tester->WaitForQuiet());
  const ScreenSnapshot popup = tester->Screen();
  EXPECT_TRUE(SpanIs(popup, 17, 12, "║ Имя файла: очень-длинное-имя-файла-теста.tst ║", 15, 5));
  tester->Send(key::kEsc);
  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  EXPECT_TRUE(tester->WaitForExitCode(0));
}

TEST(TesterCatalog, EmptyFolderSaysSoAndEndsAfterAKey) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.tst");
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText("Тесты не найдены."));
  ASSERT_TRUE(tester->WaitForQuiet());
  EXPECT_TRUE(SpanIs(tester->Screen(), 33, 12, "Тесты не найдены.", 15, 5));
  EXPECT_TRUE(tester->Running());
  tester->Send("x");
  EXPECT_TRUE(tester->WaitForExitCode(0));
  EXPECT_TRUE(tester->SettingsRestored());
}

TEST(TesterCatalog, ATestThatVanishesBeforeTheScanEndsWithOneClearLine) {
  TempDir dir;
  dir.WriteFile("пропавший.tst", "~Исчезнет\n#Вопрос\n-\n");
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText(" 1. Исчезнет"));
  ASSERT_TRUE(tester->WaitForQuiet());
  std::filesystem::remove(dir.path() / "пропавший.tst");
  tester->Send(key::kEnter);
  EXPECT_TRUE(tester->WaitForExitCode(2));
  EXPECT_TRUE(tester->SettingsRestored());
  EXPECT_FALSE(tester->AltScreen());
  EXPECT_TRUE(tester->WaitForText("пропавший.tst"));
}

TEST(TesterCatalog, ALongListKeepsTheHighlightedEntryOnScreen) {
  TempDir dir;
  for (int i = 1; i <= 25; ++i) {
    const std::string number = std::to_string(i);
    dir.WriteFile("t" + std::string(i < 10 ? "0" : "") + number + ".tst", "~Тест " + number + "\n#Вопрос\n-\n");
  }
  auto tester = StartTester(dir);
  ASSERT_TRUE(OpenCatalog(*tester));
  ASSERT_TRUE(tester->WaitForText("Найдено 25 тестов."));
  ASSERT_TRUE(tester->WaitForQuiet());
  const ScreenSnapshot first = tester->Screen();
  EXPECT_TRUE(SpanIs(first, 2, 3, " 1. Тест 1", 15, 2));
  EXPECT_TRUE(SpanIs(first, 2, 23, " 21. Тест 21", 15, 1));

  // Up from entry 1 goes to the last: the list moves so that it stands on the last row of the area.
  tester->Send(key::kUp);
  EXPECT_TRUE(tester->WaitUntil(
      [](const ScreenSnapshot& screen) {
        return SpanIs(screen, 2, 23, " 25. Тест 25", 15, 2) && SpanIs(screen, 2, 3, " 5. Тест 5", 15, 1);
      },
      "entry 25 highlighted at the bottom"));
  // Down from the last goes back to entry 1, at the top.
  tester->Send(key::kDown);
  EXPECT_TRUE(tester->WaitUntil(
      [](const ScreenSnapshot& screen) {
        return SpanIs(screen, 2, 3, " 1. Тест 1", 15, 2) && SpanIs(screen, 2, 23, " 21. Тест 21", 15, 1);
      },
      "entry 1 highlighted at the top"));

  tester->Send(key::Alt("x"));
  ASSERT_TRUE(tester->WaitForText(kExitQuestion));
  tester->Send("д");
  EXPECT_TRUE(tester->WaitForExitCode(0));
}

}  // namespace
}  // namespace kit::e2e
