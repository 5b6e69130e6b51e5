#pragma once
// A terminal's compiled terminfo entry, read straight from its file: the capabilities the presenter takes, found
// where the system's terminfo library finds them, without setting up that library for the whole process.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// The folders searched for an entry, in order: $TERMINFO, ~/.terminfo, each of $TERMINFO_DIRS (an empty one
/// standing for /usr/share/terminfo), then /etc/terminfo, /lib/terminfo and /usr/share/terminfo; nullptr or an
/// empty text: that variable is not set.
std::vector<std::string> TerminfoFolders(const char* terminfo, const char* home, const char* terminfo_dirs);

/// One compiled entry: its booleans, numbers and strings, the standard ones and the extended ones by name. Only
/// its layout is read at first; a value is read out of the bytes when asked for.
class TerminfoEntry {
 public:
  /// The entry in `bytes` (a compiled terminfo file, with 16-bit or 32-bit numbers, extended part or not), or
  /// nothing when they are no such file.
  static std::optional<TerminfoEntry> Parse(std::string bytes);
  /// The entry of the terminal `name` from the first of `folders` that has it in the folder of its first letter,
  /// else from the first that has it in the folder of that letter's hexadecimal code; a file there that is no
  /// entry passed over; nothing when none has it, or when `name` could name another path.
  static std::optional<TerminfoEntry> Find(std::string_view name, const std::vector<std::string>& folders);

  /// The string capability `name` (a standard short name, or an extended one), or nothing when absent.
  std::optional<std::string> String(std::string_view name) const;
  /// The number capability `name`, or -1 when absent.
  int Number(std::string_view name) const;
  /// The boolean capability `name`; false when absent.
  bool Flag(std::string_view name) const;

 private:
  // Where a part of the entry stands in its bytes.
  struct Part {
    size_t at = 0;     // the first value
    size_t count = 0;  // how many values
  };
  enum class Kind { kFlag, kNumber, kString };
  // A capability of the extended part: its name, and its value (a number, or where its text starts; -1: none).
  struct Extended {
    size_t name_at = 0;
    size_t name_length = 0;
    Kind kind = Kind::kFlag;
    int value = -1;
  };

  // The extended capability `name` of `kind`, or nullptr.
  const Extended* FindExtended(std::string_view name, Kind kind) const;

  std::string bytes_;  // the file as read: the values are read out of it when asked for
  bool wide_ = false;  // numbers of 32 bits
  Part flags_;
  Part numbers_;
  Part strings_;  // the offsets of the strings into the table
  Part table_;    // the table of the strings' texts, `count` its size in bytes
  Part extended_table_;
  std::vector<Extended> extended_;  // a string's value: its text's offset into the extended table
};

}  // namespace kit
