#include "run/test_run.h"

#include <algorithm>

#include "base/program_exit.h"
#include "run/answer_input.h"
#include "run/journal_entry.h"
#include "run/question_lines.h"
#include "run/question_screen.h"
#include "run/run_end.h"
#include "run/run_state.h"
#include "run/scoring.h"
#include "run/time_limit.h"
#include "testfile/test_limits.h"
#include "widgets/test_file_errors.h"

namespace kit {

void RunTest(TesterState& state) {
  // The run state, the test file with it, lives until this call returns, whichever way it does.
  RunState run(state);
  const TestFile& test = state.ChosenTest();
  run.file.emplace();
  OpenTestOrEnd(*run.file, state.console.Io().files, test.name);
  BeginJournalEntry(run);
  StartClock(run);

  const int questions = std::min<int>(state.Index.QuestionCount, kMaxQuestions);
  for (int q = 1; q <= questions; ++q) {
    run.Ending = RunEnding::kTimeUp;
    if (TimeIsUp(run)) break;
    ReadQuestionLines(run, q);
    if (TimeIsUp(run)) break;
    DrawQuestionScreen(run, q);
    const KeyLoopEnd end = RunKeyLoop(run);
    if (end == KeyLoopEnd::kLeave) {
      run.Ending = RunEnding::kLeft;
      WriteJournalEntry(run);
      return;
    }
    if (end == KeyLoopEnd::kTimeUp) break;
    const int16_t before = run.Score;
    ScoreAnswer(run);
    run.AnsweredPoints.push_back(static_cast<int16_t>(run.Score - before));
    run.Ending = RunEnding::kAllQuestions;
  }
  FinishTest(run);
}

}  // namespace kit
