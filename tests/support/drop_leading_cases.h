#pragma once
// The cases every file system's DropLeadingRecords must meet, shared by the POSIX and the Windows tests.

namespace kit::testing {

/// A file, the records asked to be taken off its start, and what must come of it.
struct DropLeadingCase {
  const char* file;   ///< the file's bytes before
  const char* taken;  ///< the records asked to be dropped
  bool dropped;       ///< what DropLeadingRecords returns
  const char* left;   ///< the file's bytes after
};

/// Exactly the records asked for are taken, and only from the start.
inline constexpr DropLeadingCase kDropLeadingCases[] = {
    {"a\r\nb\r\nc\r\n", "a\r\nb\r\n", true, "c\r\n"},  // a record added after the ones taken stays
    {"a\r\nb\r\n", "a\r\nb\r\n", true, ""},            // all of them
    {"x\r\na\r\n", "a\r\n", false, "x\r\na\r\n"},      // not at the start: taken by another writer first
    {"a\r\n", "a\r\nb\r\n", false, "a\r\n"},           // more than the file holds
};

}  // namespace kit::testing
