#pragma once
// The search for the end of a test file's line among its raw bytes: the first carriage return, line feed or
// Ctrl-Z, in one pass, with the widest vectors the processor has.

#include <cstddef>
#include <cstdint>
#include <vector>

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
