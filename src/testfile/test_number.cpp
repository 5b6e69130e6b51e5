#include "testfile/test_number.h"

namespace kit {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TestNumber Zero(NumberReading reading, size_t at = 0) { return {0, reading, at}; }

}  // namespace

TestNumber ReadTestNumber(std::string_view rest) {
  size_t pos = 0;
  while (pos < rest.size() && rest[pos] == ' ') ++pos;
  if (pos == rest.size()) return Zero(NumberReading::kNoNumber);
  bool negative = false;
  if (rest[pos] == '+' || rest[pos] == '-') {
    negative = rest[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < rest.size() && rest[pos] == '$') {
    base = 16;
    ++pos;
  }
  if (pos == rest.size()) return Zero(NumberReading::kNoDigits);
  // The magnitude is kept just past the 32-bit range so that an overflow shows without wrapping.
  constexpr int64_t kLimit = int64_t{1} << 32;
  int64_t magnitude = 0;
  const size_t digits_start = pos;
  for (; pos < rest.size(); ++pos) {
    const int digit = HexDigitValue(rest[pos]);
    if (digit < 0 || digit >= base) {
      if (pos == digits_start) return Zero(NumberReading::kNotADigit, pos);
      return Zero(rest[pos] == ' ' ? NumberReading::kBlankAfter : NumberReading::kCharAfter, pos);
    }
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) magnitude = kLimit;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return Zero(NumberReading::kOutOfRange);
  return {static_cast<int32_t>(value), NumberReading::kAsWritten, 0};
}

int32_t ParseTestNumber(std::string_view rest) { return ReadTestNumber(rest).value; }

int16_t ParseTestNumber16(std::string_view rest) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ParseTestNumber(rest)) & 0xFFFF));
}

}  // namespace kit
