#include "run/question_lines.h"

#include "testfile/question_reader.h"
#include "widgets/test_file_errors.h"

namespace kit {

void TakeQuestion(const QuestionRead& read, QuestionData& question) {
  for (std::string& text : question.OptionTexts) text.clear();
  question.OptionPoints.fill(0);
  question.OptionTexts[0] = read.text;
  question.OptionPoints[0] = read.points_before_entries;
  for (size_t k = 0; k < read.entries.size(); ++k) {
    question.OptionTexts[k + 1] = read.entries[k].text;
    question.OptionPoints[k + 1] = read.entries[k].points;
  }
  question.OptionCount = static_cast<int16_t>(read.entries.size());
  if (!read.entries.empty()) question.TypedQuestion = read.LastEntryTyped() ? 1 : 0;
}

void ReadQuestionLines(RunState& run, int q) {
  run.TypedAnswer.clear();

  // The question's range ends on the line before the next question's line (or before the last End line).
  const int last_line = run.Index().QuestionLines[static_cast<size_t>(q) + 1] - 1;
  QuestionReader reader;
  while (run.LinesRead < last_line) {
    ++run.LinesRead;
    reader.TakeLine(run.LinesRead, run.file->ReadLine());
  }
  EndOnReadError(*run.file);

  TakeQuestion(reader.Question(), run);
}

}  // namespace kit
