#pragma once
// The whole numbers of a test file: after a TimeLimit, Points or CommentHead marker.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

/// Why a number reads as the value it does.
enum class NumberReading {
  kAsWritten,   ///< blanks, a sign, decimal or $hex digits that end the line: read as written
  kNoNumber,    ///< nothing but blanks: 0
  kNoDigits,    ///< a sign or "$" and then nothing: 0
  kNotADigit,   ///< a character stands where the digits should start: 0
  kBlankAfter,  ///< a blank follows the digits: 0
  kCharAfter,   ///< another character follows the digits: 0
  kOutOfRange,  ///< the value lies outside the signed 32-bit range: 0
};

/// A number of a test file and how it was read.
struct TestNumber {
  int32_t value = 0;                                  ///< the value the readers use
  NumberReading reading = NumberReading::kAsWritten;  ///< why it is that value
  size_t at = 0;                                      ///< for kNotADigit and kCharAfter: where the character stands
};

/// Reads the number `rest` (what follows the marker): blanks are skipped, then an optional sign, then decimal
/// digits or "$" and hexadecimal digits, which must end the line; anything else, or a value outside the signed
/// 32-bit range, reads as 0.
TestNumber ReadTestNumber(std::string_view rest);

/// The value of ReadTestNumber.
int32_t ParseTestNumber(std::string_view rest);

/// The number as points and thresholds keep it: the low 16 bits of ParseTestNumber, signed.
int16_t ParseTestNumber16(std::string_view rest);

}  // namespace kit
