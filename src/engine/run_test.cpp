#include "engine/run_test.h"

#include <algorithm>

#include "engine/answer_input.h"
#include "engine/file_name.h"
#include "engine/finish_test.h"
#include "engine/question_lines.h"
#include "engine/question_screen.h"
#include "engine/run_state.h"
#include "engine/scoring.h"
#include "engine/test_limits.h"
#include "engine/time_limit.h"
#include "platform/program_exit.h"

namespace kit {

void RunTest(TesterState& state) {
  // The run state, the test file with it, lives until this call returns, whichever way it does.
  RunState run(state);
  const TestFile& test = state.ChosenTest();
  run.file.emplace();
  if (!run.file->Open(test.name)) {
    RaiseRuntimeError(kErrorCannotOpen, "не удаётся открыть файл \"" + FileNameForMessage(test.name) + "\"");
  }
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
