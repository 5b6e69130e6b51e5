#include "run/test_run.h"

#include <algorithm>

#include "run/answer_input.h"
#include "widgets/test_file_errors.h"
#include "run/run_end.h"
#include "run/question_lines.h"
#include "run/question_screen.h"
#include "run/run_state.h"
#include "run/scoring.h"
#include "testfile/test_limits.h"
#include "run/time_limit.h"
#include "base/program_exit.h"

namespace kit {

void RunTest(TesterState& state) {
  // The run state, the test file with it, lives until this call returns, whichever way it does.
  RunState run(state);
  const TestFile& test = state.ChosenTest();
  run.file.emplace();
  OpenTestOrEnd(*run.file, state.console.Io().files, test.name);
  StartClock(run);

  const int questions = std::min<int>(state.Index.QuestionCount, kMaxQuestions);
  for (int q = 1; q <= questions; ++q) {
    if (TimeIsUp(run)) break;
    ReadQuestionLines(run, q);
    if (TimeIsUp(run)) break;
    DrawQuestionScreen(run, q);
    const KeyLoopEnd end = RunKeyLoop(run);
    if (end == KeyLoopEnd::kLeave) return;
    if (end == KeyLoopEnd::kTimeUp) break;
    ScoreAnswer(run);
  }
  FinishTest(run);
}

}  // namespace kit
