#pragma once
// How a line of a test file ended.

namespace kit {

/// How a line ended.
enum class LineEnd {
  kCrLf,  ///< a carriage return and the line feed right after it
  kCr,    ///< a carriage return alone
  kLf,    ///< a line feed alone
  kNone,  ///< the file ended: its physical end, a Ctrl-Z, or a failed read
};

}  // namespace kit
