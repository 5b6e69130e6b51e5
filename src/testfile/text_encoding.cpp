#include "testfile/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/cp866.h"

namespace kit {
namespace {

// 0x80..0xBF of Windows-1251; 0xC0..0xFF are А..я in order.
constexpr std::array<int32_t, 64> kWindows1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, -1,     0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// What a byte can be in UTF-8, as far as telling it valid goes.
enum ByteClass : uint8_t {
  kAscii,
  kTail80,     // continuation 0x80..0x8F
  kTail90,     // continuation 0x90..0x9F
  kTailA0,     // continuation 0xA0..0xBF
  kLead2,      // 0xC2..0xDF
  kLeadE0,     // needs 0xA0.. next, or it is overlong
  kLead3,      // 0xE1..0xEC, 0xEE, 0xEF
  kLeadED,     // needs ..0x9F next, or it is a surrogate
  kLeadF0,     // needs 0x90.. next, or it is overlong
  kLead4,      // 0xF1..0xF3
  kLeadF4,     // needs ..0x8F next, or it is past U+10FFFF
  kNeverUtf8,  // 0xC0, 0xC1, 0xF5..0xFF
  kByteClasses
};

// Where a check of UTF-8 stands between bytes: at a character's start, or what the sequence begun still needs.
enum Utf8State : uint8_t {
  kAtStart,
  kTail1,
  kTail2,
  kTail3,
  kAfterE0,
  kAfterED,
  kAfterF0,
  kAfterF4,
  kInvalid,
  kStates
};

constexpr std::array<ByteClass, 256> MakeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    ByteClass c = kNeverUtf8;
    if (b < 0x80) c = kAscii;
    else if (b < 0x90) c = kTail80;
    else if (b < 0xA0) c = kTail90;
    else if (b < 0xC0) c = kTailA0;
    else if (b >= 0xC2 && b <= 0xDF) c = kLead2;
    else if (b == 0xE0) c = kLeadE0;
    else if (b == 0xED) c = kLeadED;
    else if (b >= 0xE1 && b <= 0xEF) c = kLead3;
    else if (b == 0xF0) c = kLeadF0;
    else if (b >= 0xF1 && b <= 0xF3) c = kLead4;
    else if (b == 0xF4) c = kLeadF4;
    classes[static_cast<size_t>(b)] = c;
  }
  return classes;
}
constexpr std::array<ByteClass, 256> kByteClass = MakeByteClasses();

constexpr std::array<std::array<Utf8State, kByteClasses>, kStates> MakeUtf8Steps() {
  std::array<std::array<Utf8State, kByteClasses>, kStates> next{};
  for (auto& row : next) row.fill(kInvalid);
  next[kAtStart][kAscii] = kAtStart;
  next[kAtStart][kLead2] = kTail1;
  next[kAtStart][kLeadE0] = kAfterE0;
  next[kAtStart][kLead3] = kTail2;
  next[kAtStart][kLeadED] = kAfterED;
  next[kAtStart][kLeadF0] = kAfterF0;
  next[kAtStart][kLead4] = kTail3;
  next[kAtStart][kLeadF4] = kAfterF4;
  for (ByteClass tail : {kTail80, kTail90, kTailA0}) {
    next[kTail1][tail] = kAtStart;
    next[kTail2][tail] = kTail1;
    next[kTail3][tail] = kTail2;
  }
  next[kAfterE0][kTailA0] = kTail1;
  next[kAfterED][kTail80] = next[kAfterED][kTail90] = kTail1;
  next[kAfterF0][kTail90] = next[kAfterF0][kTailA0] = kTail2;
  next[kAfterF4][kTail80] = kTail2;
  return next;
}
constexpr std::array<std::array<Utf8State, kByteClasses>, kStates> kUtf8Step = MakeUtf8Steps();

// How far 8 bytes at `at` hold only ASCII.
bool EightAscii(const char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

// True when `sample` is valid UTF-8 with at least one multi-byte sequence; a sequence cut by the end of an
// incomplete sample is forgiven. One step of a table per byte, runs of ASCII eight bytes at a time.
bool LooksLikeUtf8(std::string_view sample, bool complete) {
  bool multi_byte = false;
  Utf8State state = kAtStart;
  size_t lead = 0;  // where the sequence being checked began
  size_t pos = 0;
  while (pos < sample.size()) {
    if (state == kAtStart) {
      while (pos + 8 <= sample.size() && EightAscii(sample.data() + pos)) pos += 8;
      if (pos == sample.size()) break;
      lead = pos;
    }
    const Utf8State next = kUtf8Step[state][kByteClass[static_cast<uint8_t>(sample[pos])]];
    if (next == kInvalid) {
      // The sequence may only look broken because the sample ends inside it (as its lead byte says).
      const auto first = static_cast<uint8_t>(sample[lead]);
      const size_t length = (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
      return !complete && length > 0 && lead + length > sample.size() && multi_byte;
    }
    multi_byte = multi_byte || (next == kAtStart && state != kAtStart);
    state = next;
    ++pos;
  }
  // A sequence still open at the end: cut by the sample's end, forgiven unless the file ends there.
  if (state != kAtStart) return !complete && multi_byte;
  return multi_byte;
}

// +1 for a byte that is a common small letter in Windows-1251 (0xF2..0xFF: т..я), -1 for one that is a letter in
// code page 866 (0x80..0xAF: А..Я, а..п), 0 for the rest.
constexpr std::array<int8_t, 256> MakeLetterSides() {
  std::array<int8_t, 256> sides{};
  for (int b = 0x80; b <= 0xAF; ++b) sides[static_cast<size_t>(b)] = -1;
  for (int b = 0xF2; b <= 0xFF; ++b) sides[static_cast<size_t>(b)] = 1;
  return sides;
}
constexpr std::array<int8_t, 256> kLetterSide = MakeLetterSides();

// The sum of kLetterSide over the 8 bytes at `at`, all at once: in each byte with its top bit set, adding to its
// low seven bits sets bit 7 exactly when they reach 0x72 (the byte is 0xF2 or more), or, for the other sum, when
// they reach 0x30 (the byte is past 0xAF); no sum carries into the next byte. The bits set are then counted.
long LetterBalanceOfEight(const char* at) {
  constexpr uint64_t kTop = 0x8080808080808080ULL;
  constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  const uint64_t top = word & kTop;
  const uint64_t low = word & kLow;
  const uint64_t windows_letters = (low + 0x0E * kOnes) & top;
  const uint64_t cp866_letters = ~(low + 0x50 * kOnes) & top;
  const auto count = [&](uint64_t bits) { return static_cast<long>((((bits >> 7) * kOnes) >> 56) & 0xFF); };
  return count(windows_letters) - count(cp866_letters);
}

// The sum of kLetterSide over the `size` bytes at `at`: 16 bytes at a time where the processor has SSE2 (every
// x86-64 one), counted in bytes of two tallies that are summed before they could overflow; eight at a time
// elsewhere and for the rest.
long LetterBalance(const char* at, size_t size) {
  long balance = 0;
  size_t pos = 0;
#if defined(__SSE2__)
  // A byte from 0xF2 on is the greater of itself and 0xF2; one from 0x80 to 0xAF, less 0x80, is at most 0x2F.
  const __m128i windows_from = _mm_set1_epi8(static_cast<char>(0xF2));
  const __m128i cp866_from = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i cp866_span = _mm_set1_epi8(0x2F);
  constexpr size_t kMostSteps = 255;  // a tally's byte holds up to 255
  while (pos + 16 <= size) {
    __m128i windows = _mm_setzero_si128();
    __m128i cp866 = _mm_setzero_si128();
    for (size_t step = 0; step < kMostSteps && pos + 16 <= size; ++step, pos += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pos));
      const __m128i shifted = _mm_sub_epi8(bytes, cp866_from);
      // Each comparison gives -1 where it holds: subtracted, it adds one to the tally's byte.
      windows = _mm_sub_epi8(windows, _mm_cmpeq_epi8(_mm_max_epu8(bytes, windows_from), bytes));
      cp866 = _mm_sub_epi8(cp866, _mm_cmpeq_epi8(_mm_min_epu8(shifted, cp866_span), shifted));
    }
    const __m128i sums =
        _mm_sub_epi64(_mm_sad_epu8(windows, _mm_setzero_si128()), _mm_sad_epu8(cp866, _mm_setzero_si128()));
    balance += static_cast<long>(_mm_cvtsi128_si64(sums)) +
               static_cast<long>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; pos + 8 <= size; pos += 8) balance += LetterBalanceOfEight(at + pos);
  for (; pos < size; ++pos) balance += kLetterSide[static_cast<uint8_t>(at[pos])];
  return balance;
}

}  // namespace

size_t EncodingSampleSize(std::string_view start) {
  const std::string_view first = start.substr(0, kEncodingSampleBytes);
  size_t pos = 0;
  while (pos + 8 <= first.size() && EightAscii(first.data() + pos)) pos += 8;
  const bool only_ascii = std::none_of(first.begin() + static_cast<std::ptrdiff_t>(pos), first.end(),
                                       [](char c) { return (c & 0x80) != 0; });
  return only_ascii ? kLongEncodingSampleBytes : kEncodingSampleBytes;
}

TextEncoding DetectEncoding(std::string_view sample, bool complete) {
  if (sample.starts_with(kUtf8ByteOrderMark)) return TextEncoding::kUtf8;
  if (sample.starts_with(kUtf16LeByteOrderMark)) return TextEncoding::kUtf16Le;
  if (sample.starts_with(kUtf16BeByteOrderMark)) return TextEncoding::kUtf16Be;
  if (LooksLikeUtf8(sample, complete)) return TextEncoding::kUtf8;
  // Windows-1251's small letters outnumber code page 866's letters when the sum of the sides is above 0.
  return LetterBalance(sample.data(), sample.size()) > 0 ? TextEncoding::kWindows1251 : TextEncoding::kCp866;
}

int32_t Windows1251ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kWindows1251Upper[byte - 0x80];
}

}  // namespace kit
