#pragma once
// A pseudo-terminal as a UTF-8 terminal emulator makes one: its size set, the line settings the kernel's defaults
// with IUTF8, both ends closed on exec and the emulator's end non-blocking.

namespace kit::e2e::detail {

/// The two ends of a pseudo-terminal.
struct PtyEnds {
  int master = -1;  ///< the emulator's end
  int slave = -1;   ///< the program's end
};

/// A new pseudo-terminal of `columns` × `rows`. Throws std::runtime_error when none can be had.
PtyEnds OpenUtf8Pty(int columns, int rows);

}  // namespace kit::e2e::detail
