#pragma once
// The search for the end of a test file's line among its raw bytes: the first carriage return, line feed or
// Ctrl-Z, in one pass, with the widest vectors the processor has; and the pass over many lines in a row that only
// their first units are wanted of, the search inlined.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "testfile/line_end.h"

namespace kit {

/// How the search goes over the bytes; the fastest the processor runs is chosen at run time.
enum class LineEndSearchWay {
  kPlain,  ///< a byte at a time, on any processor
  kSse2,   ///< 16 bytes at a time (every x86-64 processor)
  kAvx2,   ///< 32 bytes at a time, where the processor has AVX2
};

/// A line end found, and what the search saw of the bytes after it (the next lines' ends, often).
struct LineEndFound {
  size_t at = 0;  ///< the offset of the first line end, or the size searched (whole units for UTF-16) when none is
  /// Bit i tells whether the byte at + unit + i is a line end (unit: 1, or 2 for UTF-16 with two bits for each
  /// unit); the highest bit set marks where the search stopped looking: that byte and those after it are not known.
  uint64_t after = 1;
  /// The offset past the bytes that `after` tells of, from the start of the search.
  size_t KnownEnd(size_t unit) const { return at + unit + static_cast<size_t>(63 - __builtin_clzll(after)); }
};

/// The ways this processor can run, the plain one first, the fastest last.
std::vector<LineEndSearchWay> AvailableLineEndSearchWays();

/// The first of `size` bytes at `bytes` that is a carriage return, a line feed or a Ctrl-Z: its offset, or `size`
/// when none is there.
size_t FindByteLineEnd(const char* bytes, size_t size);

/// The first whole UTF-16 unit of `size` bytes at `bytes` (in the byte order `big_endian`) that is a carriage
/// return, a line feed or a Ctrl-Z: the offset of its first byte, or `size` rounded down to whole units when none is
/// there.
size_t FindUtf16LineEnd(const char* bytes, size_t size, bool big_endian);

/// FindByteLineEnd, with what the search saw past the end.
LineEndFound FindByteLineEndAndAfter(const char* bytes, size_t size);

/// FindUtf16LineEnd, with what the search saw past the end.
LineEndFound FindUtf16LineEndAndAfter(const char* bytes, size_t size, bool big_endian);

/// How the units of the bytes passed over are laid out.
enum class LineUnits {
  kBytes,    ///< a byte a unit (code page 866, Windows-1251, UTF-8)
  kUtf16Le,  ///< UTF-16, low byte first
  kUtf16Be,  ///< UTF-16, high byte first
};

/// The first units a pass goes over lines with: a bit for each value up to 0xFF (a unit above ends the pass).
struct PassedLeads {
  uint64_t bits[4] = {};  ///< bit (v & 63) of bits[v >> 6] for the value v
  /// Adds the value `unit`.
  void Add(uint8_t unit) { bits[unit >> 6] |= uint64_t{1} << (unit & 63); }
  /// Takes the value `unit` away.
  void Remove(uint8_t unit) { bits[unit >> 6] &= ~(uint64_t{1} << (unit & 63)); }
};

/// Where a pass over lines starts, over what.
struct LinePassStart {
  const char* bytes = nullptr;  ///< the bytes read
  size_t size = 0;              ///< how many
  size_t pos = 0;               ///< where the first line to pass over starts
  size_t no_end_before = 0;     ///< no line end lies from `pos` up to here (a search that went so far before)
  bool more_follow = false;     ///< the file goes on past the bytes read
  LineUnits units = LineUnits::kBytes;
  PassedLeads leads;  ///< the first units of the lines to pass over; a line end or Ctrl-Z among them is an empty line
};

/// What a pass over lines did.
struct LinesPassed {
  size_t count = 0;                   ///< the lines passed over, their first units (as bytes) in the firsts given
  size_t next = 0;                    ///< where the line after them starts
  LineEnd last_end = LineEnd::kNone;  ///< how the last of them ended: kNone for a Ctrl-Z, which ends the file
  bool searched_to_the_end = false;   ///< a search found no line end up to the bytes' end
};

/// Passes over the lines from `start.pos` whose first unit is one of `start.leads` and whose end is among the bytes
/// (after a carriage return, the unit that may be its line feed as well, unless the file ends there), as many as
/// `firsts` holds, and stops after a Ctrl-Z.
LinesPassed PassOverLines(const LinePassStart& start, std::span<char> firsts);

/// PassOverLines the way `way` goes.
LinesPassed PassOverLinesBy(LineEndSearchWay way, const LinePassStart& start, std::span<char> firsts);

/// FindByteLineEnd the way `way` goes (one of AvailableLineEndSearchWays), for the tests that hold the ways to one
/// another.
size_t FindByteLineEndBy(LineEndSearchWay way, const char* bytes, size_t size);

/// FindUtf16LineEnd the way `way` goes.
size_t FindUtf16LineEndBy(LineEndSearchWay way, const char* bytes, size_t size, bool big_endian);

/// FindByteLineEndAndAfter the way `way` goes.
LineEndFound FindByteLineEndAndAfterBy(LineEndSearchWay way, const char* bytes, size_t size);

/// FindUtf16LineEndAndAfter the way `way` goes.
LineEndFound FindUtf16LineEndAndAfterBy(LineEndSearchWay way, const char* bytes, size_t size, bool big_endian);

}  // namespace kit
