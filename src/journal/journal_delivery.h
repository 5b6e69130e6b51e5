#pragma once
// Adding a row to the class journal, and keeping it beside the tests when the journal cannot take it.

#include <string>
#include <string_view>

#include "devices/file_system.h"

namespace kit {

/// The file in the current directory that holds the rows the journal could not take yet, without a header.
inline constexpr const char* kUnsentRowsFile = "journal-unsent.csv";

/// Where a row ended up.
enum class JournalDelivery {
  kWritten,  ///< in the journal, with every row kept before it
  kKept,     ///< the journal could not take it: kept in kUnsentRowsFile for the next time
  kLost,     ///< neither the journal nor the file beside the tests could take it
};

/// Adds the rows kept from earlier attempts and then `row` to `journal` in one record; the kept rows are then
/// dropped. When the journal refuses, `row` joins the kept rows instead.
JournalDelivery DeliverJournalRow(FileSystem& files, const std::string& journal, std::string_view row);

}  // namespace kit
