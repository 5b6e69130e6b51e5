#pragma once
// Whole numbers typed on a line, for grader: read one by one from the typed text, a new line only when it is used up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace kit {

/// What one ReadNumber found: a number, or why the item typed is not one.
struct TypedNumber {
  /// Whether the item was a whole number in range.
  enum Status { kNumber, kNotANumber, kOutOfRange };
  Status status = kNumber;  ///< the verdict on the item
  int16_t value = 0;        ///< the number, when status is kNumber
  bool operator==(const TypedNumber&) const = default;
};

/// Judges one item (a run of non-blank characters): an optional sign and decimal digits, within -32768..32767.
TypedNumber ParseWholeNumber(std::string_view item);

/// The typed line and the place reached in it; lines are typed on the console with echo and Backspace editing.
class NumberInput {
 public:
  /// A typed line holds at most this many characters, as a DOS input line did; further keys only beep.
  static constexpr size_t kMaxLineLength = 127;

  /// Number input through `console`, starting with nothing typed.
  explicit NumberInput(Console& console) : console_(console) {}

  /// The next item of the typed text, skipping blanks and line ends; reads new lines while the text is used up.
  /// The item is taken from the text whether or not it is a number.
  TypedNumber ReadNumber();
  /// Drops the rest of the typed line: the next ReadNumber reads a new one.
  void SkipLine();

 private:
  // One line typed at the cursor in the current attribute, ended by Enter.
  void ReadLine();
  // Takes the last typed character off the screen (back across a row break if the echo wrapped).
  void EraseLastEcho();

  Console& console_;
  std::string line_;
  size_t position_ = 0;
};

}  // namespace kit
