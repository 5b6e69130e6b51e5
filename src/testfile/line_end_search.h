#pragma once
// The search for the end of a test file's line among its raw bytes: the first carriage return, line feed or
// Ctrl-Z, in one pass, with the widest vectors the processor has.

#include <cstddef>
#include <vector>

namespace kit {

/// How the search goes over the bytes; the fastest the processor runs is chosen at run time.
enum class LineEndSearchWay {
  kPlain,  ///< a byte at a time, on any processor
  kSse2,   ///< 16 bytes at a time (every x86-64 processor)
  kAvx2,   ///< 32 bytes at a time, where the processor has AVX2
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

/// FindByteLineEnd the way `way` goes (one of AvailableLineEndSearchWays), for the tests that hold the ways to one
/// another.
size_t FindByteLineEndBy(LineEndSearchWay way, const char* bytes, size_t size);

/// FindUtf16LineEnd the way `way` goes.
size_t FindUtf16LineEndBy(LineEndSearchWay way, const char* bytes, size_t size, bool big_endian);

}  // namespace kit
