#pragma once
// The picture side of the stand-in PC: a page of 80x25 cells shown on a terminal.

#include <cstdint>

namespace kit {

/// Bytes of one screen: 80 x 25 cells, each a code page 866 character and its attribute.
inline constexpr int kScreenBytes = 80 * 25 * 2;

/// Where the cursor stands on the screen (1-based) and whether it shows.
struct CursorState {
  int column = 1;  ///< 1..80
  int row = 1;     ///< 1..25
  bool visible = false;
};

/// Shows screen cells somewhere: the real one draws on the terminal, the test one keeps them.
struct Display {
  virtual ~Display() = default;
  /// Takes over the terminal: full-screen mode, raw keys, alternate screen.
  virtual void Enter() = 0;
  /// Gives the terminal back exactly as it was found; harmless when not entered.
  virtual void Leave() = 0;
  /// True when the terminal had more than 25 rows when the program started.
  virtual bool TallScreen() const = 0;
  /// Shows `cells` (kScreenBytes) and the cursor, writing only what changed since the last call.
  virtual void Present(const uint8_t* cells, CursorState cursor) = 0;
  /// After Leave: prints rows 1..cursor.row-1 of `cells` on the normal screen in their colours.
  virtual void PrintOnNormalScreen(const uint8_t* cells, CursorState cursor) = 0;
};

}  // namespace kit
