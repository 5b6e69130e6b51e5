#pragma once
// The control sequences that drive one terminal: full-screen mode, cursor, colours.

#include <cstdint>
#include <string>

#include "posix/colour_sequences.h"
#include "posix/terminal_string.h"

namespace kit {

/// The terminal colour (ANSI order, 0..15) that shows PC colour `pc` (0..15): the PC has blue at 1 and red at 4.
constexpr int PcToAnsiColor(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1); }

/// Ready-made control sequences for one terminal; empty where the terminal has no such capability.
struct TerminalCodes {
  std::string enter_full_screen;     ///< to the alternate screen
  std::string leave_full_screen;     ///< back to the normal screen
  std::string clear;                 ///< clear the screen, cursor home
  std::string reset_attributes;      ///< plain colours, no bold
  std::string bold;                  ///< bold, which 8-colour terminals show as bright
  std::string hide_cursor;           ///< cursor invisible
  std::string show_cursor;           ///< cursor visible
  std::string underline_cursor;      ///< cursor shape: a blinking underline
  std::string default_cursor_shape;  ///< cursor shape: the terminal's own
  std::string bell;                  ///< audible bell
  bool sixteen_colors = true;        ///< false: only 8 colours, bright foregrounds as bold
  ColourSequences foreground;        ///< by ANSI colour number, 0..15
  ColourSequences background;        ///< by ANSI colour number, 0..7
  TerminalString move_to;            ///< to a 0-based row and column (cup)

  // Shorter ways to move and to fill where the terminal has them; an empty string or function: it has not.
  std::string line_start;                ///< to column 0 of the same row (cr)
  std::string down_one;                  ///< one row down, same column (cud1)
  std::string left_one;                  ///< one column left (cub1)
  std::string right_one;                 ///< one column right (cuf1)
  std::string up_one;                    ///< one row up (cuu1)
  std::string tab;                       ///< to the next tab stop (ht)
  std::string back_tab;                  ///< to the tab stop before (cbt)
  int tab_width = 0;                     ///< tab stops every this many columns from column 0 (it); 0: not known
  TerminalString right;                  ///< `count` columns right (cuf)
  TerminalString left;                   ///< `count` columns left (cub)
  TerminalString down;                   ///< `count` rows down (cud)
  TerminalString up;                     ///< `count` rows up (cuu)
  TerminalString column_to;              ///< to a 0-based column of the same row (hpa)
  TerminalString row_to;                 ///< to a 0-based row, same column (vpa)
  TerminalString erase_characters;       ///< `count` cells blank from the cursor on (ech)
  std::string erase_line_end;            ///< blank from the cursor to the line's end (el)
  TerminalString repeat_last;            ///< the glyph just written, `count` times more (rep)
  bool erase_in_colour = false;          ///< erased cells take the background in force (bce)
  bool wraps_after_last_column = false;  ///< a glyph after the last column goes to the next row's start (am, xenl)

  // Moving rows of the screen: a scroll region and what scrolls it, where the terminal has them.
  TerminalString scroll_region;     ///< rows first..last (0-based) scroll alone; the cursor's place unknown after (csr)
  std::string whole_screen_region;  ///< the scroll region back to the whole screen in fewer bytes, or empty
  TerminalString delete_lines;      ///< `count` rows deleted at the cursor's, those below up (dl)
  TerminalString insert_lines;      ///< `count` blank rows inserted at the cursor's, those below down (il)
  std::string delete_line;          ///< one row deleted (dl1)
  std::string insert_line;          ///< one blank row inserted (il1)
  TerminalString scroll_up;         ///< the region `count` rows up, the cursor on its last row (indn)
  TerminalString scroll_down;       ///< the region `count` rows down, the cursor on its first row (rin)
  std::string scroll_up_one;        ///< the region one row up, the cursor on its last row (ind)
  std::string scroll_down_one;      ///< the region one row down, the cursor on its first row (ri)

  /// The sequences of an xterm-like terminal with 16 colours (or 8 when `sixteen_colors` is false), moves, erases
  /// and repeats included.
  static TerminalCodes Ansi(bool sixteen_colors = true);
};

/// The sequences that switch the terminal to a cell's attribute byte (foreground bits 0-3, background bits 4-6).
std::string AttributeCodes(const TerminalCodes& codes, uint8_t attribute);

/// Removes terminfo padding ("$<5>", "$<2*/>") from a capability string.
std::string WithoutPadding(const char* capability);

/// The sequences of the terminal named by TERM, for output on `fd` (the entry's, whichever descriptor); the xterm
/// ones when terminfo has no usable entry of that name. Ends the program (a terminal that cannot place the cursor
/// or show colours) through ProgramExit.
TerminalCodes TerminalCodesFromTerminfo(int fd);

}  // namespace kit
