#include "journal/journal_delivery.h"

#include "journal/journal_row.h"

namespace kit {
namespace {

// The rows kept so far; empty when there are none or the file cannot be read.
std::string KeptRows(FileSystem& files) {
  std::string kept;
  const std::unique_ptr<InputFile> file = files.OpenForReading(kUnsentRowsFile);
  if (!file) return kept;
  char buffer[4096];
  for (;;) {
    const long got = file->Read(buffer, sizeof buffer);
    if (got < 0) return {};  // a half-read file is left for the next time rather than sent in part
    if (got == 0) break;
    kept.append(buffer, static_cast<size_t>(got));
  }
  // A kept row cut off when the machine died gets its line end, so it cannot run into the next row.
  if (!kept.empty() && kept.back() != '\n') kept += "\r\n";
  return kept;
}

}  // namespace

JournalDelivery DeliverJournalRow(FileSystem& files, const std::string& journal, std::string_view row) {
  const std::string kept = KeptRows(files);
  if (files.AppendRecord(journal, JournalHeader(), kept + std::string(row))) {
    if (!kept.empty()) files.ReplaceFile(kUnsentRowsFile, "");
    return JournalDelivery::kWritten;
  }
  return files.AppendRecord(kUnsentRowsFile, "", row) ? JournalDelivery::kKept : JournalDelivery::kLost;
}

}  // namespace kit
