#include "run/question_lines.h"

#include "testfile/question_reader.h"
#include "widgets/test_file_errors.h"

namespace kit {

void ReadQuestionLines(RunState& run, int q) {
  run.OptionCount = 0;
  run.TypedAnswer.clear();
  for (std::string& text : run.OptionTexts) text.clear();
  run.OptionPoints.fill(0);

  // The question's range ends on the line before the next question's line (or before the last End line).
  const int last_line = run.Index().QuestionLines[static_cast<size_t>(q) + 1] - 1;
  QuestionReader reader;
  while (run.LinesRead < last_line) {
    ++run.LinesRead;
    reader.TakeLine(run.LinesRead, run.file->ReadLine());
  }
  EndOnReadError(*run.file);

  const QuestionRead& question = reader.Question();
  run.OptionTexts[0] = question.text;
  run.OptionPoints[0] = question.points_before_entries;
  for (size_t k = 0; k < question.entries.size(); ++k) {
    run.OptionTexts[k + 1] = question.entries[k].text;
    run.OptionPoints[k + 1] = question.entries[k].points;
  }
  run.OptionCount = static_cast<int16_t>(question.entries.size());
  // A question without entries keeps the kind of the one before it.
  if (!question.entries.empty()) run.TypedQuestion = question.LastEntryTyped() ? 1 : 0;
}

}  // namespace kit
