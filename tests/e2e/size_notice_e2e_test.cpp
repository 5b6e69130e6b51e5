// A terminal a row short (most windows open at 80x24): the programs ask it to grow, show the size notice, and
// still let the user leave, each with its own key.

#include <gtest/gtest.h>

#include <string>

#include "built_programs.h"
#include "harness/keys.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

#if defined(KIT_TESTER_PATH) && defined(KIT_GRADER_PATH)

namespace kit::e2e {
namespace {

const char kSizeLine[] = "Нужно 80×25, сейчас 80×24. Увеличьте окно.";

struct NoticeCase {
  const char* name;
  bool tester;
  const char* hint;       // the notice's second line
  std::string exit_key;   // the key that leaves at the notice
  std::string other_key;  // a key that does nothing there
  int exit_code;
};

const NoticeCase kCases[] = {
    {"tester", true, "Alt+X — выход из программы.", key::Alt("x"), "\r", 0},
    {"tester_russian_layout", true, "Alt+X — выход из программы.", key::Alt("ч"), "\x03", 0},
    {"grader", false, "Ctrl+C — выход из программы.", "\x03", key::Alt("x"), 130},
};

LaunchOptions ShortTerminal(const NoticeCase& c, const TempDir& dir) {
  LaunchOptions options;
  options.program = c.tester ? TesterPath() : GraderPath();
  options.working_directory = dir.path();
  options.columns = 80;
  options.rows = 24;
  options.keep_raw_output = true;
  return options;
}

class SizeNotice : public testing::TestWithParam<NoticeCase> {};

TEST_P(SizeNotice, AsksTheTerminalToGrowAndItsKeyLeavesWithTheTerminalGivenBack) {
  const NoticeCase& c = GetParam();
  TempDir dir;
  PtySession session(ShortTerminal(c, dir));
  ASSERT_TRUE(session.WaitForText(kSizeLine));
  ASSERT_TRUE(session.WaitForText(c.hint));
  EXPECT_NE(session.RawOutput().find("\x1b[8;25;80t"), std::string::npos) << "the window-size request";
  session.Send(c.other_key);
  ASSERT_TRUE(session.WaitForQuiet());
  EXPECT_TRUE(session.Running());
  EXPECT_TRUE(session.Screen().Contains(kSizeLine)) << session.Dump();
  session.Send(c.exit_key);
  ASSERT_TRUE(session.WaitForExitCode(c.exit_code));
  EXPECT_TRUE(session.SettingsRestored());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_FALSE(session.AltScreen());
}

TEST_P(SizeNotice, GrowingToThePageShowsTheFirstScreenAtOnce) {
  const NoticeCase& c = GetParam();
  TempDir dir;
  PtySession session(ShortTerminal(c, dir));
  ASSERT_TRUE(session.WaitForText(kSizeLine));
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText(c.tester ? "Программа тестирования" : "Введите общее число вопросов"));
  EXPECT_FALSE(session.Screen().Contains(kSizeLine));
}

INSTANTIATE_TEST_SUITE_P(Programs, SizeNotice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit::e2e

#endif
