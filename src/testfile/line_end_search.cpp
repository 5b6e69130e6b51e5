#include "testfile/line_end_search.h"

#include <cstdint>

#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
#define KIT_LINE_END_SEARCH_X86 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define KIT_LINE_END_SEARCH_X86 0
#endif

namespace kit {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;

bool IsLineEnd(uint32_t unit) { return unit == kCarriageReturn || unit == kLineFeed || unit == kCtrlZ; }

size_t FindByteLineEndPlain(const char* bytes, size_t size) {
  for (size_t pos = 0; pos < size; ++pos) {
    if (IsLineEnd(static_cast<uint8_t>(bytes[pos]))) return pos;
  }
  return size;
}

size_t FindUtf16LineEndPlain(const char* bytes, size_t size, bool big_endian) {
  const size_t whole = size & ~size_t{1};
  const size_t high = big_endian ? 0 : 1;
  for (size_t pos = 0; pos < whole; pos += 2) {
    if (bytes[pos + high] == 0 && IsLineEnd(static_cast<uint8_t>(bytes[pos + 1 - high]))) return pos;
  }
  return whole;
}

#if KIT_LINE_END_SEARCH_X86

// Each vector search goes a vector at a time from the start, and ends with one vector that overlaps the bytes
// already searched and ends at `size`, so that no byte past the range is read. A mask has one bit per byte.

unsigned CountTrailingZeros(uint32_t mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

// The bytes of the 16 at `at` that equal one of the three.
uint32_t HitsSse2(const char* at, __m128i a, __m128i b, __m128i c) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)), _mm_cmpeq_epi8(v, c));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}

// The units of the 8 at `at` that equal one of the three.
uint32_t UnitHitsSse2(const char* at, __m128i a, __m128i b, __m128i c) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)), _mm_cmpeq_epi16(v, c));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}

// A search of `size` bytes (a whole number of units for UTF-16), at least 16, with `hits` over 16 bytes.
template <typename Hits>
size_t SearchSse2(const char* bytes, size_t size, Hits hits) {
  size_t pos = 0;
  for (; pos + 16 <= size; pos += 16) {
    const uint32_t mask = hits(bytes + pos);
    if (mask != 0) return pos + CountTrailingZeros(mask);
  }
  if (pos == size) return size;
  const uint32_t mask = hits(bytes + size - 16) >> (16 - (size - pos));
  return mask != 0 ? pos + CountTrailingZeros(mask) : size;
}

size_t FindByteLineEndSse2(const char* bytes, size_t size) {
  if (size < 16) return FindByteLineEndPlain(bytes, size);
  const __m128i cr = _mm_set1_epi8(kCarriageReturn);
  const __m128i lf = _mm_set1_epi8(kLineFeed);
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  return SearchSse2(bytes, size, [&](const char* at) { return HitsSse2(at, cr, lf, ctrl_z); });
}

// A unit's value as the processor (little-endian) loads its two bytes.
int16_t LoadedUnit(char unit, bool big_endian) {
  return static_cast<int16_t>(big_endian ? static_cast<uint16_t>(unit) << 8 : static_cast<uint16_t>(unit));
}

size_t FindUtf16LineEndSse2(const char* bytes, size_t size, bool big_endian) {
  const size_t whole = size & ~size_t{1};
  if (whole < 16) return FindUtf16LineEndPlain(bytes, size, big_endian);
  const __m128i cr = _mm_set1_epi16(LoadedUnit(kCarriageReturn, big_endian));
  const __m128i lf = _mm_set1_epi16(LoadedUnit(kLineFeed, big_endian));
  const __m128i ctrl_z = _mm_set1_epi16(LoadedUnit(kCtrlZ, big_endian));
  return SearchSse2(bytes, whole, [&](const char* at) { return UnitHitsSse2(at, cr, lf, ctrl_z); });
}

#define KIT_AVX2 __attribute__((target("avx2,bmi")))

// The AVX2 search tells a step of 128 bytes whose every byte (unit) is above Ctrl-Z, the highest of the three, with
// the least of its four vectors and one comparison, and looks for the three themselves only in a step that has
// one below: in text, a step with the line's end, or one with a tab. What it saw past the end goes back with it
// (LineEndFound::after), for the reader to find the next short lines' ends without searching again.

// The 32 bytes at `at`, each unit's bytes swapped when `kSwap` (UTF-16 in the other byte order than the processor's).
template <bool kSwap>
KIT_AVX2 inline __m256i LoadAvx2(const char* at) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  if constexpr (kSwap) {
    const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7, 6,
                                          9, 8, 11, 10, 13, 12, 15, 14);
    return _mm256_shuffle_epi8(v, swap);
  }
  return v;
}

// The lesser of each pair of bytes (units, `kUnits`).
template <bool kUnits>
KIT_AVX2 inline __m256i LesserAvx2(__m256i a, __m256i b) {
  if constexpr (kUnits) return _mm256_min_epu16(a, b);
  return _mm256_min_epu8(a, b);
}

// All ones in each byte (unit) of `a` equal to that of `b`.
template <bool kUnits>
KIT_AVX2 inline __m256i EqualAvx2(__m256i a, __m256i b) {
  if constexpr (kUnits) return _mm256_cmpeq_epi16(a, b);
  return _mm256_cmpeq_epi8(a, b);
}

// One bit for each byte of `v` (two for a unit) that is a carriage return, a line feed or a Ctrl-Z.
template <bool kUnits>
KIT_AVX2 inline uint32_t LineEndsAvx2(__m256i v) {
  const __m256i cr = kUnits ? _mm256_set1_epi16(kCarriageReturn) : _mm256_set1_epi8(kCarriageReturn);
  const __m256i lf = kUnits ? _mm256_set1_epi16(kLineFeed) : _mm256_set1_epi8(kLineFeed);
  const __m256i ctrl_z = kUnits ? _mm256_set1_epi16(kCtrlZ) : _mm256_set1_epi8(kCtrlZ);
  const __m256i ends = _mm256_or_si256(_mm256_or_si256(EqualAvx2<kUnits>(v, cr), EqualAvx2<kUnits>(v, lf)),
                                       EqualAvx2<kUnits>(v, ctrl_z));
  return static_cast<uint32_t>(_mm256_movemask_epi8(ends));
}

__extension__ using Mask128 = unsigned __int128;

// The LineEndFound of an end at bit `hit` of `mask`, whose first `count` bits are known, from `pos`.
template <bool kUnits>
KIT_AVX2 inline LineEndFound FoundAvx2(size_t pos, Mask128 mask, unsigned hit, unsigned count) {
  const unsigned next = hit + (kUnits ? 2 : 1);
  unsigned known = count - next < 63 ? count - next : 63;
  if constexpr (kUnits) known &= ~1U;  // whole units only
  const auto bits = next < 128 ? static_cast<uint64_t>(mask >> next) : 0;
  return {pos + hit, (bits & ((uint64_t{1} << known) - 1)) | (uint64_t{1} << known)};
}

// A search of `size` bytes (a whole number of units for UTF-16), at least 32.
template <bool kUnits, bool kSwap>
KIT_AVX2 LineEndFound SearchAvx2(const char* bytes, size_t size) {
  // The first 32 bytes as they lie (a short line ends there), then 128 bytes a step from a boundary of 32 in
  // memory, so that no load is split between two cache lines; the step starts within the bytes already searched.
  const uint32_t first = LineEndsAvx2<kUnits>(LoadAvx2<kSwap>(bytes));
  if (first != 0) return FoundAvx2<kUnits>(0, first, _tzcnt_u32(first), 32);
  const auto address = reinterpret_cast<uintptr_t>(bytes);
  size_t pos = kUnits && (address & 1) != 0 ? 32 : 32 - (address & 31);
  const __m256i highest = kUnits ? _mm256_set1_epi16(kCtrlZ) : _mm256_set1_epi8(kCtrlZ);
  for (; pos + 128 <= size; pos += 128) {
    const __m256i v0 = LoadAvx2<kSwap>(bytes + pos);
    const __m256i v1 = LoadAvx2<kSwap>(bytes + pos + 32);
    const __m256i v2 = LoadAvx2<kSwap>(bytes + pos + 64);
    const __m256i v3 = LoadAvx2<kSwap>(bytes + pos + 96);
    const __m256i least = LesserAvx2<kUnits>(LesserAvx2<kUnits>(v0, v1), LesserAvx2<kUnits>(v2, v3));
    if (_mm256_movemask_epi8(EqualAvx2<kUnits>(LesserAvx2<kUnits>(least, highest), least)) == 0) continue;
    // Which of the four holds the end is chosen without a branch, which would go wrong on every other line.
    const uint64_t low = LineEndsAvx2<kUnits>(v0) | uint64_t{LineEndsAvx2<kUnits>(v1)} << 32;
    const uint64_t high = LineEndsAvx2<kUnits>(v2) | uint64_t{LineEndsAvx2<kUnits>(v3)} << 32;
    if ((low | high) == 0) continue;  // a tab or another control code, no end
    const auto in_low = static_cast<unsigned>(_tzcnt_u64(low));
    const auto in_high = static_cast<unsigned>(64 + _tzcnt_u64(high));
    return FoundAvx2<kUnits>(pos, (Mask128{high} << 64) | low, low != 0 ? in_low : in_high, 128);
  }
  for (; pos + 32 <= size; pos += 32) {
    const uint32_t mask = LineEndsAvx2<kUnits>(LoadAvx2<kSwap>(bytes + pos));
    if (mask != 0) return FoundAvx2<kUnits>(pos, mask, _tzcnt_u32(mask), 32);
  }
  if (pos == size) return {size, 1};
  const auto count = static_cast<unsigned>(size - pos);
  const uint32_t mask = LineEndsAvx2<kUnits>(LoadAvx2<kSwap>(bytes + size - 32)) >> (32 - count);
  if (mask != 0) return FoundAvx2<kUnits>(pos, mask, _tzcnt_u32(mask), count);
  return {size, 1};
}

KIT_AVX2 LineEndFound FindByteLineEndAvx2(const char* bytes, size_t size) {
  if (size < 32) return {FindByteLineEndSse2(bytes, size), 1};
  return SearchAvx2<false, false>(bytes, size);
}

KIT_AVX2 LineEndFound FindUtf16LineEndAvx2(const char* bytes, size_t size, bool big_endian) {
  const size_t whole = size & ~size_t{1};
  if (whole < 32) return {FindUtf16LineEndSse2(bytes, size, big_endian), 1};
  return big_endian ? SearchAvx2<true, true>(bytes, whole) : SearchAvx2<true, false>(bytes, whole);
}

#undef KIT_AVX2

// Asked of the processor at the first search, not at every start of the program as the compiler's own check
// (__builtin_cpu_supports) does from a constructor: under a hypervisor each question traps, and most starts
// search nothing. AVX2 also needs the system to save the wide registers (OSXSAVE, and XCR0's SSE and AVX bits).
bool ProcessorHasAvx2() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid_max(0, nullptr) < 7 || __get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
  unsigned xcr0_low = 0;
  unsigned xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 6) != 6) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & bit_AVX2) != 0 && (ebx & bit_BMI) != 0;
}

bool HasAvx2() {
  static const bool has = ProcessorHasAvx2();
  return has;
}

#endif

}  // namespace

std::vector<LineEndSearchWay> AvailableLineEndSearchWays() {
  std::vector<LineEndSearchWay> ways = {LineEndSearchWay::kPlain};
#if KIT_LINE_END_SEARCH_X86
  ways.push_back(LineEndSearchWay::kSse2);
  if (HasAvx2()) ways.push_back(LineEndSearchWay::kAvx2);
#endif
  return ways;
}

LineEndFound FindByteLineEndAndAfter(const char* bytes, size_t size) {
#if KIT_LINE_END_SEARCH_X86
  return HasAvx2() ? FindByteLineEndAvx2(bytes, size) : LineEndFound{FindByteLineEndSse2(bytes, size), 1};
#else
  return {FindByteLineEndPlain(bytes, size), 1};
#endif
}

LineEndFound FindUtf16LineEndAndAfter(const char* bytes, size_t size, bool big_endian) {
#if KIT_LINE_END_SEARCH_X86
  return HasAvx2() ? FindUtf16LineEndAvx2(bytes, size, big_endian)
                   : LineEndFound{FindUtf16LineEndSse2(bytes, size, big_endian), 1};
#else
  return {FindUtf16LineEndPlain(bytes, size, big_endian), 1};
#endif
}

size_t FindByteLineEnd(const char* bytes, size_t size) { return FindByteLineEndAndAfter(bytes, size).at; }

size_t FindUtf16LineEnd(const char* bytes, size_t size, bool big_endian) {
  return FindUtf16LineEndAndAfter(bytes, size, big_endian).at;
}

LineEndFound FindByteLineEndAndAfterBy(LineEndSearchWay way, const char* bytes, size_t size) {
  switch (way) {
#if KIT_LINE_END_SEARCH_X86
    case LineEndSearchWay::kAvx2: return FindByteLineEndAvx2(bytes, size);
    case LineEndSearchWay::kSse2: return {FindByteLineEndSse2(bytes, size), 1};
#endif
    default: return {FindByteLineEndPlain(bytes, size), 1};
  }
}

LineEndFound FindUtf16LineEndAndAfterBy(LineEndSearchWay way, const char* bytes, size_t size, bool big_endian) {
  switch (way) {
#if KIT_LINE_END_SEARCH_X86
    case LineEndSearchWay::kAvx2: return FindUtf16LineEndAvx2(bytes, size, big_endian);
    case LineEndSearchWay::kSse2: return {FindUtf16LineEndSse2(bytes, size, big_endian), 1};
#endif
    default: return {FindUtf16LineEndPlain(bytes, size, big_endian), 1};
  }
}

size_t FindByteLineEndBy(LineEndSearchWay way, const char* bytes, size_t size) {
  return FindByteLineEndAndAfterBy(way, bytes, size).at;
}

size_t FindUtf16LineEndBy(LineEndSearchWay way, const char* bytes, size_t size, bool big_endian) {
  return FindUtf16LineEndAndAfterBy(way, bytes, size, big_endian).at;
}

}  // namespace kit
