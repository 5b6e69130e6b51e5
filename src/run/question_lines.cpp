#include "run/question_lines.h"

#include "testfile/test_number.h"
#include "widgets/test_file_errors.h"

namespace kit {
namespace {

bool StartsWith(const std::string& line, char marker) { return !line.empty() && line.front() == marker; }

}  // namespace

void ReadQuestionLines(RunState& run, int q) {
  run.OptionCount = 0;
  run.TypedAnswer.clear();
  for (std::string& text : run.OptionTexts) text.clear();
  run.OptionPoints.fill(0);

  // The question's range ends on the line before the next question's line (or before the last End line).
  const int last_line = run.Index().QuestionLines[static_cast<size_t>(q) + 1] - 1;
  // After an option line past the table, its Points line must not land on the last kept option.
  bool entry_kept = true;
  while (run.LinesRead < last_line) {
    ++run.LinesRead;
    std::string line = run.file->ReadLine();
    // One pass over each line; the markers are tested in turn on what the test before left of it.
    if (StartsWith(line, '#')) {
      line.erase(0, 1);
      run.OptionTexts[0] = line;
    }
    for (const char marker : {'!', '?'}) {
      if (!StartsWith(line, marker)) continue;
      line.erase(0, 1);
      entry_kept = run.OptionCount < kMaxOptions;
      if (!entry_kept) continue;
      run.TypedQuestion = marker == '?' ? 1 : 0;
      ++run.OptionCount;
      run.OptionTexts[static_cast<size_t>(run.OptionCount)] = line;
    }
    if (StartsWith(line, '@') && entry_kept) {
      line.erase(0, 1);
      run.OptionPoints[static_cast<size_t>(run.OptionCount)] = static_cast<int16_t>(ParseTestNumber(line));
    }
  }
  EndOnReadError(*run.file);
}

}  // namespace kit
