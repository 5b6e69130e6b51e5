#include "testfile/line_end_search.h"

#include <algorithm>
#include <cstdint>
#include <span>

#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
#define KIT_LINE_END_SEARCH_X86 1
#include <cpuid.h>
#include <immintrin.h>
// The GNU C library's own record of the processor, made at the program's start. Its header is C that GCC's C++
// takes and clang's does not (its _Bool); a program built with clang asks the processor itself.
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define KIT_C_LIBRARY_KNOWS_THE_PROCESSOR 1
#endif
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

#if defined(__GNUC__)
#define KIT_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define KIT_ALWAYS_INLINE inline
#endif

constexpr size_t kNotFound = static_cast<size_t>(-1);

// The unit at `at`, as the layout `kUnits` reads it.
template <LineUnits kUnits>
KIT_ALWAYS_INLINE uint32_t UnitAt(const char* bytes, size_t at) {
  const auto first = static_cast<uint8_t>(bytes[at]);
  if constexpr (kUnits == LineUnits::kBytes) return first;
  const auto second = static_cast<uint8_t>(bytes[at + 1]);
  if constexpr (kUnits == LineUnits::kUtf16Be) return (uint32_t{first} << 8) | second;
  return first | (uint32_t{second} << 8);
}

// How a line whose end is the unit at `stop` ended (kNone for a Ctrl-Z) into `line_end`, and where the next one
// starts into `next`; false, with neither set, for a carriage return last of the bytes with more to come, whose line
// feed may be the next unit, unread.
template <LineUnits kUnits>
KIT_ALWAYS_INLINE bool EndOfLineAt(const char* bytes, size_t stop, size_t size, bool more_follow, size_t& next,
                                   LineEnd& line_end) {
  constexpr size_t kUnit = kUnits == LineUnits::kBytes ? 1 : 2;
  const uint32_t stop_unit = UnitAt<kUnits>(bytes, stop);
  next = stop + kUnit;
  line_end = LineEnd::kNone;
  if (stop_unit == kLineFeed) {
    line_end = LineEnd::kLf;
  } else if (stop_unit == kCarriageReturn) {
    const bool more = next + kUnit <= size;
    if (!more && more_follow) return false;
    line_end = LineEnd::kCr;
    if (more && UnitAt<kUnits>(bytes, next) == kLineFeed) {
      next += kUnit;
      line_end = LineEnd::kCrLf;
    }
  }
  return true;
}

// The leads in four words of their own, which the compiler keeps in registers: an array it keeps in memory, read
// again after every store of a first character, which could be a store into it.
struct LeadWords {
  explicit LeadWords(const PassedLeads& leads)
      : below64(leads.bits[0]), below128(leads.bits[1]), below192(leads.bits[2]), below256(leads.bits[3]) {}
  /// True when `unit` is one of the leads.
  KIT_ALWAYS_INLINE bool Has(uint32_t unit) const {
    const uint64_t low = unit < 64 ? below64 : below128;
    const uint64_t high = unit < 192 ? below192 : below256;
    return unit <= 0xFF && (((unit < 128 ? low : high) >> (unit & 63)) & 1) != 0;
  }
  uint64_t below64, below128, below192, below256;
};

// PassOverLines with `search` (the LineEndFound of a size of bytes) for its way. It is inlined into each way's own
// function, and the search into it: a call for every line, with the vectors' set-up again at each, cost more than
// the search of a line itself.
template <LineUnits kUnits, typename Search>
KIT_ALWAYS_INLINE LinesPassed PassWith(const LinePassStart& start, std::span<char> firsts, Search search) {
  // Everything the loop changes is a local: stores into `firsts` could otherwise alias it.
  constexpr size_t kUnit = kUnits == LineUnits::kBytes ? 1 : 2;
  const char* const bytes = start.bytes;
  const size_t end = start.size;
  const LeadWords leads(start.leads);
  const bool more_follow = start.more_follow;
  LinesPassed passed;
  size_t pos = start.pos;
  size_t count = 0;
  LineEnd last_end = LineEnd::kNone;
  // What the last search saw past the end it found: bit i for the byte at seen_from + i, up to seen_end.
  size_t seen_from = kNotFound;
  uint64_t seen = 0;
  size_t seen_end = 0;
  while (count < firsts.size() && end - pos >= kUnit) {
    const uint32_t lead = UnitAt<kUnits>(bytes, pos);
    if (!leads.Has(lead)) break;
    // A short line often ends among the bytes the last search saw past its end: no search then; a longer one is
    // searched on from where those bytes end.
    size_t stop = kNotFound;
    size_t from = pos;
    const size_t offset = pos - seen_from;
    const uint64_t ahead = offset < 64 ? seen >> offset : 0;
    if (ahead != 0) {
      const size_t known = pos + static_cast<size_t>(__builtin_ctzll(ahead));
      if (known < seen_end) {
        stop = known;
      } else {
        from = seen_end;
      }
    }
    if (stop == kNotFound) {
      from = from > start.no_end_before ? from : start.no_end_before;
      const LineEndFound found = search(bytes + from, end - from);
      stop = from + found.at;
      seen_from = stop + kUnit;
      seen = found.after;
      seen_end = from + found.KnownEnd(kUnit);
      if (stop == end) passed.searched_to_the_end = true;
    }
    // The line's end must be among the bytes read, and after a carriage return the unit that may be its line feed.
    if (stop + kUnit > end) break;
    size_t next = 0;
    LineEnd line_end = LineEnd::kNone;
    if (!EndOfLineAt<kUnits>(bytes, stop, end, more_follow, next, line_end)) break;
    firsts[count++] = static_cast<char>(lead);
    pos = next;
    last_end = line_end;
    if (line_end == LineEnd::kNone) break;  // a Ctrl-Z
  }
  passed.count = count;
  passed.next = pos;
  passed.last_end = last_end;
  return passed;
}

// The pass of a way whose searches tell the end alone (plain, SSE2): `kFindBytes` for bytes, `kFindUnits` for UTF-16.
template <LineUnits kUnits, size_t (*kFindBytes)(const char*, size_t), size_t (*kFindUnits)(const char*, size_t, bool)>
LinesPassed PassBySearch(const LinePassStart& start, std::span<char> firsts) {
  return PassWith<kUnits>(start, firsts, [](const char* bytes, size_t size) {
    if constexpr (kUnits == LineUnits::kBytes) return LineEndFound{kFindBytes(bytes, size), 1};
    return LineEndFound{kFindUnits(bytes, size, kUnits == LineUnits::kUtf16Be), 1};
  });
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

// The line ends among the 128 bytes at `at`, the first 64 bytes' in `low` and the rest's in `high` (two bits a unit);
// false, and neither set, when every byte (unit) there is above Ctrl-Z, the highest of the three, which the least
// of the four vectors tells with one comparison: in text, a step without the line's end or a tab.
template <bool kUnits, bool kSwap>
KIT_AVX2 KIT_ALWAYS_INLINE bool StepEndsAvx2(const char* at, uint64_t& low, uint64_t& high) {
  const __m256i v0 = LoadAvx2<kSwap>(at);
  const __m256i v1 = LoadAvx2<kSwap>(at + 32);
  const __m256i v2 = LoadAvx2<kSwap>(at + 64);
  const __m256i v3 = LoadAvx2<kSwap>(at + 96);
  const __m256i least = LesserAvx2<kUnits>(LesserAvx2<kUnits>(v0, v1), LesserAvx2<kUnits>(v2, v3));
  const __m256i highest = kUnits ? _mm256_set1_epi16(kCtrlZ) : _mm256_set1_epi8(kCtrlZ);
  if (_mm256_movemask_epi8(EqualAvx2<kUnits>(LesserAvx2<kUnits>(least, highest), least)) == 0) return false;
  low = LineEndsAvx2<kUnits>(v0) | uint64_t{LineEndsAvx2<kUnits>(v1)} << 32;
  high = LineEndsAvx2<kUnits>(v2) | uint64_t{LineEndsAvx2<kUnits>(v3)} << 32;
  return true;
}

// A search of `size` bytes (a whole number of units for UTF-16), at least 32.
template <bool kUnits, bool kSwap>
KIT_AVX2 KIT_ALWAYS_INLINE LineEndFound SearchAvx2(const char* bytes, size_t size) {
  // The first 32 bytes as they lie (a short line ends there), then 128 bytes a step from a boundary of 32 in
  // memory, so that no load is split between two cache lines; the step starts within the bytes already searched.
  const uint32_t first = LineEndsAvx2<kUnits>(LoadAvx2<kSwap>(bytes));
  if (first != 0) return FoundAvx2<kUnits>(0, first, _tzcnt_u32(first), 32);
  const auto address = reinterpret_cast<uintptr_t>(bytes);
  size_t pos = kUnits && (address & 1) != 0 ? 32 : 32 - (address & 31);
  for (; pos + 128 <= size; pos += 128) {
    uint64_t low = 0;
    uint64_t high = 0;
    if (!StepEndsAvx2<kUnits, kSwap>(bytes + pos, low, high)) continue;
    // Which of the four holds the end is chosen without a branch, which would go wrong on every other line.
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

// The search of each layout: the passes inline it, the searches of a line call it.
template <LineUnits kUnits>
struct SearchAvx2Of {
  KIT_AVX2 LineEndFound operator()(const char* bytes, size_t size) const {
    if constexpr (kUnits == LineUnits::kBytes) {
      if (size < 32) return {FindByteLineEndSse2(bytes, size), 1};
      return SearchAvx2<false, false>(bytes, size);
    }
    const size_t whole = size & ~size_t{1};
    if (whole < 32) return {FindUtf16LineEndSse2(bytes, size, kUnits == LineUnits::kUtf16Be), 1};
    return SearchAvx2<true, kUnits == LineUnits::kUtf16Be>(bytes, whole);
  }
};

KIT_AVX2 LineEndFound FindByteLineEndAvx2(const char* bytes, size_t size) {
  return SearchAvx2Of<LineUnits::kBytes>{}(bytes, size);
}

KIT_AVX2 LineEndFound FindUtf16LineEndAvx2(const char* bytes, size_t size, bool big_endian) {
  return big_endian ? SearchAvx2Of<LineUnits::kUtf16Be>{}(bytes, size)
                    : SearchAvx2Of<LineUnits::kUtf16Le>{}(bytes, size);
}

// The AVX2 pass goes over the bytes 128 at a time, as the search does, and takes every line that ends within a step
// from its masks, a few instructions a line; the bytes after the last whole step go to the pass of the search.
template <LineUnits kUnits>
KIT_AVX2 LinesPassed PassAvx2(const LinePassStart& start, std::span<char> firsts) {
  constexpr bool kWide = kUnits != LineUnits::kBytes;
  constexpr bool kSwap = kUnits == LineUnits::kUtf16Be;
  constexpr size_t kUnit = kWide ? 2 : 1;
  const char* const bytes = start.bytes;
  const size_t end = start.size;
  const LeadWords leads(start.leads);
  const bool more_follow = start.more_follow;
  size_t pos = start.pos;
  size_t count = 0;
  LineEnd last_end = LineEnd::kNone;
  const auto passed = [&] {
    LinesPassed result;
    result.count = count;
    result.next = pos;
    result.last_end = last_end;
    return result;
  };
  if (count == firsts.size() || end - pos < kUnit) return passed();
  uint32_t lead = UnitAt<kUnits>(bytes, pos);
  if (!leads.Has(lead)) return passed();
  // The first step from a boundary of 32 in memory, so that no load is split between two cache lines, where that
  // keeps the units whole; the ends before `pos` in it are passed by.
  const size_t from = pos > start.no_end_before ? pos : start.no_end_before;
  const auto address = reinterpret_cast<uintptr_t>(bytes + from);
  const bool units_whole = !kWide || (reinterpret_cast<uintptr_t>(bytes) & 1) == 0;
  size_t base = from - (units_whole ? std::min<size_t>(address & 31, from) : 0);
  for (; base + 128 <= end; base += 128) {
    uint64_t low = 0;
    uint64_t high = 0;
    if (!StepEndsAvx2<kWide, kSwap>(bytes + base, low, high)) continue;
    // Each half's ends in turn, from a word in a register of its own.
    const auto take_half = [&](uint64_t ends, size_t half_base) KIT_AVX2 __attribute__((always_inline)) {
      while (ends != 0) {
        const auto bit = static_cast<unsigned>(_tzcnt_u64(ends));
        ends &= kWide ? ~(uint64_t{3} << bit) : ends - 1;
        const size_t stop = half_base + bit;
        if (stop < pos) continue;  // before the line, or the line feed of the last one's carriage return
        size_t next = 0;
        LineEnd line_end = LineEnd::kNone;
        if (!EndOfLineAt<kUnits>(bytes, stop, end, more_follow, next, line_end)) return false;
        firsts[count++] = static_cast<char>(lead);
        pos = next;
        last_end = line_end;
        if (line_end == LineEnd::kNone || count == firsts.size() || end - pos < kUnit) return false;
        lead = UnitAt<kUnits>(bytes, pos);
        if (!leads.Has(lead)) return false;
      }
      return true;
    };
    if (!take_half(low, base) || !take_half(high, base + 64)) return passed();
  }
  // No line end lies between `pos` and the bytes left, which are fewer than a step.
  LinePassStart rest = start;
  rest.pos = pos;
  rest.no_end_before = base > from ? base : from;
  const LinesPassed tail = PassWith<kUnits>(rest, firsts.subspan(count), SearchAvx2Of<kUnits>{});
  LinesPassed result = passed();
  result.count += tail.count;
  result.next = tail.next;
  if (tail.count > 0) result.last_end = tail.last_end;
  result.searched_to_the_end = tail.searched_to_the_end;
  return result;
}

#undef KIT_AVX2

// Taken from what the C library found at the program's start where it tells that, else asked of the processor at
// the first search, not at every start of the program as the compiler's own check (__builtin_cpu_supports) does
// from a constructor: under a hypervisor each question traps (6-8 µs apiece measured in one virtual machine, three
// of them here), and most starts search nothing. AVX2 also needs the system to save the wide registers (OSXSAVE,
// and XCR0's SSE and AVX bits), which the library's "active" includes.
bool ProcessorHasAvx2() {
#ifdef KIT_C_LIBRARY_KNOWS_THE_PROCESSOR
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1);
#else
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
#endif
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

namespace {

template <LineUnits kUnits>
LinesPassed PassOverLinesOf(LineEndSearchWay way, const LinePassStart& start, std::span<char> firsts) {
  switch (way) {
#if KIT_LINE_END_SEARCH_X86
    case LineEndSearchWay::kAvx2: return PassAvx2<kUnits>(start, firsts);
    case LineEndSearchWay::kSse2: return PassBySearch<kUnits, FindByteLineEndSse2, FindUtf16LineEndSse2>(start, firsts);
#endif
    default: return PassBySearch<kUnits, FindByteLineEndPlain, FindUtf16LineEndPlain>(start, firsts);
  }
}

}  // namespace

LinesPassed PassOverLinesBy(LineEndSearchWay way, const LinePassStart& start, std::span<char> firsts) {
  switch (start.units) {
    case LineUnits::kUtf16Le: return PassOverLinesOf<LineUnits::kUtf16Le>(way, start, firsts);
    case LineUnits::kUtf16Be: return PassOverLinesOf<LineUnits::kUtf16Be>(way, start, firsts);
    default: return PassOverLinesOf<LineUnits::kBytes>(way, start, firsts);
  }
}

LinesPassed PassOverLines(const LinePassStart& start, std::span<char> firsts) {
#if KIT_LINE_END_SEARCH_X86
  return PassOverLinesBy(HasAvx2() ? LineEndSearchWay::kAvx2 : LineEndSearchWay::kSse2, start, firsts);
#else
  return PassOverLinesBy(LineEndSearchWay::kPlain, start, firsts);
#endif
}

}  // namespace kit
