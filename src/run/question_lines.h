#pragma once
// Reading one question's lines of the test file into the run state.

#include "run/run_state.h"
#include "testfile/question_reader.h"

namespace kit {

/// Reads the lines of question `q` (1-based): its text, its options or accepted answers and their points.
/// Every question starts with empty texts and its points at 0; option lines past the 20th are ignored.
void ReadQuestionLines(RunState& run, int q);

/// The question `read` as the screens use it: its text, entries and points; a question without entries keeps the
/// kind of the one before it.
void TakeQuestion(const QuestionRead& read, QuestionData& question);

}  // namespace kit
