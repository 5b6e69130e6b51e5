#pragma once
// The class journal's rows: the header a new journal starts with, and one row for each attempt.

#include <optional>
#include <string>

#include "journal/journal_record.h"

namespace kit {

/// The byte order mark (so a spreadsheet takes the file as UTF-8) and the row of column headings.
std::string JournalHeader();

/// One attempt as a row, CR LF at its end.
std::string JournalRow(const JournalRecord& record);

/// The share of the highest score, in whole percent rounded down (so it agrees with the mark's thresholds);
/// nothing when the test cannot give more than 0.
std::optional<int> ScorePercent(int score, int highest);

/// `time` as ISO 8601: "2026-09-01T08:30:00".
std::string IsoLocalTime(const LocalTime& time);

/// Each question's points, a blank between them, "-" for those not reached: "2 0 3 -".
std::string PointsText(const JournalRecord& record);

/// The words the journal uses for `ending`.
std::string EndingText(RunEnding ending);

}  // namespace kit
