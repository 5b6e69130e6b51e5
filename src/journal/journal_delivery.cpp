#include "journal/journal_delivery.h"

#include "journal/journal_row.h"

namespace kit {
namespace {

// The bytes of the kept rows as they stand; empty when there are none or the file cannot be read whole.
std::string KeptBytes(FileSystem& files) {
  std::string kept;
  const std::unique_ptr<InputFile> file = files.OpenForReading(kUnsentRowsFile);
  if (!file) return kept;
  char buffer[4096];
  for (;;) {
    const long got = file->Read(buffer, sizeof buffer);
    if (got < 0) return {};  // a half-read file is left for the next time rather than sent in part
    if (got == 0) return kept;
    kept.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

JournalDelivery DeliverJournalRow(FileSystem& files, const std::string& journal, std::string_view row) {
  const std::string kept = KeptBytes(files);
  // A kept row cut off when the machine died gets its line end, so it cannot run into the next row.
  const std::string line_end = kept.empty() || kept.back() == '\n' ? "" : "\r\n";
  if (files.AppendRecord(journal, JournalHeader(), kept + line_end + std::string(row))) {
    // Another tester in this folder may keep a row meanwhile: only the rows delivered are dropped, under the
    // lock that keeping a row takes. When the drop fails, they stay kept and go again next time: twice in the
    // journal rather than lost.
    if (!kept.empty()) files.DropLeadingRecords(kUnsentRowsFile, kept);
    return JournalDelivery::kWritten;
  }
  return files.AppendRecord(kUnsentRowsFile, "", row) ? JournalDelivery::kKept : JournalDelivery::kLost;
}

}  // namespace kit
