#include "testfile/line_end_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
namespace {

constexpr char kLineEnds[] = {13, 10, 26};

std::string NameOf(LineEndSearchWay way) {
  switch (way) {
    case LineEndSearchWay::kPlain: return "plain";
    case LineEndSearchWay::kSse2: return "SSE2";
    case LineEndSearchWay::kAvx2: return "AVX2";
  }
  return "?";
}

// The bytes searched, alone in an allocation of their own size, so that a read past them is a fault the address
// sanitizer reports; and again with a line end after them, which a search that looks past them would find.
size_t SearchBytes(LineEndSearchWay way, const std::string& bytes) {
  const std::vector<char> alone(bytes.begin(), bytes.end());
  const std::string followed = bytes + "\n\r";
  const size_t found = FindByteLineEndBy(way, alone.data(), alone.size());
  EXPECT_EQ(FindByteLineEndBy(way, followed.data(), bytes.size()), found);
  return found;
}

size_t SearchUnits(LineEndSearchWay way, const std::string& bytes, bool big_endian) {
  const std::vector<char> alone(bytes.begin(), bytes.end());
  const std::string followed = bytes + std::string("\n\0\0\n\r\0\0\r", 8);
  const size_t found = FindUtf16LineEndBy(way, alone.data(), alone.size(), big_endian);
  EXPECT_EQ(FindUtf16LineEndBy(way, followed.data(), bytes.size(), big_endian), found);
  return found;
}

// `text` (ASCII) as UTF-16 units in the byte order `big_endian`.
std::string Units(const std::string& text, bool big_endian) {
  std::string out;
  for (const char c : text) {
    out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

#if defined(__x86_64__) && defined(__GNUC__)
TEST(LineEndSearchTest, TakesTheWideVectorsExactlyWhereTheProcessorHasThem) {
  // The compiler's own check asks the processor itself; the program takes the C library's record where it can.
  __builtin_cpu_init();
  const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
  const std::vector<LineEndSearchWay> ways = AvailableLineEndSearchWays();
  EXPECT_EQ(ways.back() == LineEndSearchWay::kAvx2, has);
}
#endif

TEST(LineEndSearchTest, FindsTheFirstLineEndAtEveryOffsetAroundTheVectorWidths) {
  // Every size up to past two 128-byte steps after the first 32 bytes, every place of the end, each of the three ends,
  // with a second end after the first and with letters that come close to them (9, 11, 12, 14, 25, 27 and a byte with
  // the top bit).
  const std::string filler = "\x09\x0B\x0C\x0E\x19\x1Bx\x8D";
  for (const LineEndSearchWay way : AvailableLineEndSearchWays()) {
    SCOPED_TRACE(NameOf(way));
    for (size_t size = 0; size <= 340; ++size) {
      std::string bytes;
      for (size_t i = 0; i < size; ++i) bytes += filler[i % filler.size()];
      ASSERT_EQ(SearchBytes(way, bytes), size) << "no end in " << size;
      for (size_t at = 0; at < size; ++at) {
        for (const char end : kLineEnds) {
          std::string with_end = bytes;
          with_end[at] = end;
          if (at + 3 < size) with_end[at + 3] = kLineEnds[(at / 3) % 3];
          ASSERT_EQ(SearchBytes(way, with_end), at) << "size " << size << ", end " << int{end};
        }
      }
    }
  }
}

TEST(LineEndSearchTest, FindsWholeUtf16UnitsOnlyInTheirByteOrder) {
  struct Case {
    const char* name;
    std::string bytes;  // little-endian; the big-endian case is the same with each unit's bytes swapped
    size_t want;
  };
  const std::string padding = Units(std::string(40, 'a'), false);
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"an odd byte alone", "\r", 0},
      {"a carriage return", Units("ab\rc", false), 4},
      {"a line feed", Units("ab\nc", false), 4},
      {"a Ctrl-Z", Units("ab\x1A", false), 4},
      {"the byte of a line end in a unit's other half", std::string("\0\r\0\n\0\x1A", 6), 6},
      {"a letter whose low byte is a line feed (U+010A)", "\x0A\x01\x0D\x0E", 4},
      {"a line end across two units", std::string("a\r\0b", 4) + Units("x", false), 6},
      {"an odd byte at the end that would start a line end", Units("abc", false) + "\r", 6},
      {"past a vector's width", padding + std::string("\x0A\x01", 2) + Units("\r", false), padding.size() + 2},
      {"across two units past a vector's width", padding + std::string("a\r\0b", 4), padding.size() + 4},
  };
  for (const LineEndSearchWay way : AvailableLineEndSearchWays()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(NameOf(way) + ": " + c.name);
      EXPECT_EQ(SearchUnits(way, c.bytes, false), c.want);
      std::string swapped = c.bytes;
      for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
      EXPECT_EQ(SearchUnits(way, swapped, true), c.want);
    }
  }
}

TEST(LineEndSearchTest, FindsUtf16LineEndsAtEveryUnitAroundTheVectorWidths) {
  for (const LineEndSearchWay way : AvailableLineEndSearchWays()) {
    SCOPED_TRACE(NameOf(way));
    for (const bool big_endian : {false, true}) {
      for (size_t units = 0; units <= 170; ++units) {
        const std::string text(units, 'y');
        for (const bool odd_byte : {false, true}) {
          const std::string tail = odd_byte ? "\r" : "";
          ASSERT_EQ(SearchUnits(way, Units(text, big_endian) + tail, big_endian), 2 * units) << units;
          for (size_t at = 0; at < units; ++at) {
            for (const char end : kLineEnds) {
              std::string with_end = text;
              with_end[at] = end;
              ASSERT_EQ(SearchUnits(way, Units(with_end, big_endian) + tail, big_endian), 2 * at)
                  << units << " units, end " << int{end} << " at " << at;
            }
          }
        }
      }
    }
  }
}

// What a search tells of the bytes past the end it found is true of each of them, and stays within the bytes.
template <typename IsEnd>
void ExpectTrueAfter(const LineEndFound& found, const char* from, size_t size, size_t unit, IsEnd is_end) {
  if (found.at >= (size & ~(unit - 1))) return;
  const size_t known_end = found.KnownEnd(unit);
  ASSERT_LE(known_end, size);
  ASSERT_EQ((known_end - found.at) % unit, 0U);
  for (size_t at = found.at + unit; at < known_end; ++at) {
    ASSERT_EQ((found.after >> (at - found.at - unit)) & 1, is_end(at) ? 1U : 0U) << "byte " << at;
  }
  (void)from;
}

TEST(LineEndSearchTest, EveryWayAgreesWithThePlainOneOnRandomBytes) {
  // Bytes drawn mostly from the line ends, their neighbours and zero, at every alignment of the start.
  const std::string alphabet = std::string("\r\n\x1A\0\x0B\x0C\x19\x1B", 8) + "ab\xFF";
  uint32_t seed = 77;
  auto random = [&](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  const std::vector<LineEndSearchWay> ways = AvailableLineEndSearchWays();
  for (int round = 0; round < 20000; ++round) {
    // Sparse line ends in most rounds, so that the search runs some way before it finds one.
    const uint32_t letters_only = random(4) == 0 ? 0 : 1 + random(200);
    std::string bytes(1 + random(64), 'o');  // room before the start, for its alignment
    const size_t start = bytes.size();
    const size_t size = random(700);
    for (size_t i = 0; i < size; ++i) {
      const bool letter = letters_only != 0 && random(letters_only) != 0;
      bytes += letter ? 'a' : alphabet[random(static_cast<uint32_t>(alphabet.size()))];
    }
    const char* from = bytes.data() + start;
    const size_t want_bytes = FindByteLineEndBy(LineEndSearchWay::kPlain, from, size);
    const bool big_endian = random(2) == 0;
    const size_t want_units = FindUtf16LineEndBy(LineEndSearchWay::kPlain, from, size, big_endian);
    for (const LineEndSearchWay way : ways) {
      SCOPED_TRACE(NameOf(way) + ", round " + std::to_string(round));
      ASSERT_EQ(FindByteLineEndBy(way, from, size), want_bytes);
      ASSERT_EQ(FindUtf16LineEndBy(way, from, size, big_endian), want_units);
      ExpectTrueAfter(FindByteLineEndAndAfterBy(way, from, size), from, size, 1,
                      [&](size_t at) { return FindByteLineEndBy(LineEndSearchWay::kPlain, from + at, 1) == 0; });
      ExpectTrueAfter(FindUtf16LineEndAndAfterBy(way, from, size, big_endian), from, size, 2, [&](size_t at) {
        return FindUtf16LineEndBy(LineEndSearchWay::kPlain, from + (at & ~size_t{1}), 2, big_endian) == 0;
      });
    }
    ASSERT_EQ(FindByteLineEnd(from, size), want_bytes);
    ASSERT_EQ(FindUtf16LineEnd(from, size, big_endian), want_units);
  }
}

// What a pass did, in a form the assertions print.
std::string Described(const LinesPassed& passed) {
  return std::to_string(passed.count) + " lines to " + std::to_string(passed.next) + ", the last ended " +
         std::to_string(static_cast<int>(passed.last_end)) +
         (passed.searched_to_the_end ? ", searched to the end" : "");
}

TEST(LineEndSearchTest, EveryWayPassesOverTheSameLinesAsThePlainOne) {
  // Lines of random lengths (short ones that end among the bytes a search saw past the last end, long ones that take
  // a search of their own), every kind of end, in every layout, from every alignment, with leads and limits drawn at
  // random: each way must stop at the same line, for the same reason, with the same first units.
  uint32_t seed = 5;
  auto random = [&](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  const char* const ends[] = {"\r\n", "\r", "\n", "\x1A"};
  const std::vector<LineEndSearchWay> ways = AvailableLineEndSearchWays();
  for (int round = 0; round < 4000; ++round) {
    const auto units = static_cast<LineUnits>(random(3));
    const bool utf16 = units != LineUnits::kBytes;
    std::string text;
    while (text.size() < 1 + random(3000)) {
      const size_t length = random(4) == 0 ? random(400) : random(6);
      for (size_t i = 0; i < length; ++i) text += static_cast<char>(random(8) == 0 ? 'a' + random(3) : 'b');
      text += ends[random(8) == 0 ? 3 : random(3)];
    }
    if (random(2) == 0) text.resize(random(static_cast<uint32_t>(text.size())));  // cut inside a line
    std::string bytes(random(40), 'o');  // room before the start, for its alignment
    const size_t origin = bytes.size();
    bytes += utf16 ? Units(text, units == LineUnits::kUtf16Be) : text;
    LinePassStart start;
    start.bytes = bytes.data() + origin;
    start.size = bytes.size() - origin;
    start.units = units;
    start.more_follow = random(2) == 0;
    for (const char lead : {'a', 'b', 'c'}) {
      if (random(4) != 0) start.leads.Add(static_cast<uint8_t>(lead));
    }
    std::vector<char> plain_firsts(1 + random(300));
    const LinesPassed want = PassOverLinesBy(LineEndSearchWay::kPlain, start, plain_firsts);
    for (const LineEndSearchWay way : ways) {
      SCOPED_TRACE(NameOf(way) + ", round " + std::to_string(round));
      std::vector<char> firsts(plain_firsts.size());
      ASSERT_EQ(Described(PassOverLinesBy(way, start, firsts)), Described(want));
      ASSERT_EQ(firsts, plain_firsts);
    }
    ASSERT_LE(want.next, start.size);
  }
}

}  // namespace
}  // namespace kit
