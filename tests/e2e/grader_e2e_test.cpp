// grader in a pseudo-terminal: the screen as a user's terminal shows it, the exit code, the terminal given back.

#include <gtest/gtest.h>

#include <string>

#include "built_programs.h"
#include "harness/keys.h"
#include "harness/pty_session.h"
#include "harness/screen_snapshot.h"
#include "harness/temp_dir.h"

#ifdef KIT_GRADER_PATH

namespace kit::e2e {
namespace {

constexpr int kMagenta = 5;
constexpr int kLightCyan = 11;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

const char kTPrompt[] = "Введите общее число вопросов в тесте T=";
const char kNPrompt[] = "Введите число набранных Вами баллов N=";
const char kRepeatQuestion[] = "Повторить программу? Да - 1; Нет - Любое другое число.";

LaunchOptions InDirectory(const TempDir& dir) {
  LaunchOptions options;
  options.program = GraderPath();
  options.working_directory = dir.path();
  return options;
}

class GraderE2eTest : public ::testing::Test {
 protected:
  TempDir dir;
  PtySession grader{InDirectory(dir)};
};

TEST_F(GraderE2eTest, TenQuestionsSevenPointsGiveFourAndTwoEnds) {
  ASSERT_TRUE(grader.WaitForText(kTPrompt));
  EXPECT_TRUE(SpanIs(grader.Screen(), 1, 3, "Требования к оценке:", kYellow, kMagenta));
  EXPECT_TRUE(AreaColorsAre(grader.Screen(), 1, 1, 80, 25, kAnyColor, kMagenta));

  // Backspace as the terminal sends it takes back the mistyped 5.
  grader.Send(std::string("15") + std::string(key::kBackspace) + "0" + std::string(key::kEnter) + "7" +
              std::string(key::kEnter));
  ASSERT_TRUE(grader.WaitForText(kRepeatQuestion));
  const ScreenSnapshot screen = grader.Screen();
  EXPECT_TRUE(SpanIs(screen, 1, 10, std::string(kTPrompt) + "10 ", kYellow, kMagenta)) << grader.Dump();
  EXPECT_TRUE(SpanIs(screen, 1, 11, std::string(kNPrompt) + "7", kYellow, kMagenta));
  EXPECT_TRUE(SpanIs(screen, 1, 12, "Ваша оценка - 4.", kLightCyan, kMagenta)) << grader.Dump();
  EXPECT_TRUE(SpanIs(screen, 1, 13, kRepeatQuestion, kWhite, kMagenta));

  grader.Send(std::string("2") + std::string(key::kEnter));
  ASSERT_TRUE(grader.WaitForExitCode(0)) << grader.Dump();
  EXPECT_TRUE(grader.SettingsRestored());
  EXPECT_FALSE(grader.AltScreen());
}

TEST_F(GraderE2eTest, AWordIsRefusedAndTheQuestionAskedAgain) {
  ASSERT_TRUE(grader.WaitForText(kTPrompt));
  grader.Send(std::string("abc") + std::string(key::kEnter));
  ASSERT_TRUE(grader.WaitForText("Нужно целое число от -32768 до 32767.")) << grader.Dump();
  EXPECT_TRUE(SpanIs(grader.Screen(), 1, 11, "Нужно целое число от -32768 до 32767.", kWhite, kMagenta));
  ASSERT_TRUE(grader.WaitUntil([](const ScreenSnapshot& s) { return s.Text(1, 12, 39) == kTPrompt; },
                               "the T prompt again on row 12"));

  grader.Send(std::string("10") + std::string(key::kEnter) + "9" + std::string(key::kEnter));
  ASSERT_TRUE(grader.WaitForText(kRepeatQuestion)) << grader.Dump();  // the rules name every mark: wait for after it
  EXPECT_TRUE(SpanIs(grader.Screen(), 1, 14, "Ваша оценка - 5.", 10, kMagenta)) << grader.Dump();

  // Ctrl+C ends grader at its prompt, and the terminal is given back all the same.
  grader.Send(key::kCtrlC);
  ASSERT_TRUE(grader.WaitForExit()) << grader.Dump();
  EXPECT_EQ(*grader.exit_status(), (ExitStatus{.signaled = false, .code = 130, .signal = 0}));
  EXPECT_TRUE(grader.SettingsRestored());
  EXPECT_FALSE(grader.AltScreen());
}

}  // namespace
}  // namespace kit::e2e

#endif  // KIT_GRADER_PATH
