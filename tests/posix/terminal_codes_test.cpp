#include "posix/terminal_codes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/terminfo_for.h"

namespace kit {
namespace {

TEST(TerminalCodesTest, PcColoursMapOntoTheAnsiOrder) {
  // PC: black, blue, green, cyan, red, magenta, brown, grey; ANSI: black, red, green, yellow, blue, magenta, cyan,
  // white.
  const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsiColor(pc), kAnsi[pc]) << pc;
}

TEST(TerminalCodesTest, AttributeOnASixteenColourTerminal) {
  const TerminalCodes codes = TerminalCodes::Ansi(true);
  struct Case {
    uint8_t attribute;
    const char* sequence;
  };
  const Case kCases[] = {
      {0x07, "\x1b[37m\x1b[40m"},  // grey on black
      {0x1F, "\x1b[97m\x1b[44m"},  // white on blue
      {0x4E, "\x1b[93m\x1b[41m"},  // yellow on red
      {0x70, "\x1b[30m\x1b[47m"},  // black on grey
      {0x9F, "\x1b[97m\x1b[44m"},  // the blink bit shows nothing
      {0x38, "\x1b[90m\x1b[46m"},  // dark grey on cyan
  };
  for (const Case& c : kCases) EXPECT_EQ(AttributeCodes(codes, c.attribute), c.sequence) << int(c.attribute);
}

TEST(TerminalCodesTest, BrightColoursAreBoldOnAnEightColourTerminal) {
  const TerminalCodes codes = TerminalCodes::Ansi(false);
  EXPECT_EQ(AttributeCodes(codes, 0x1F), "\x1b[m\x1b[1m\x1b[37m\x1b[44m");
  EXPECT_EQ(AttributeCodes(codes, 0x17), "\x1b[m\x1b[37m\x1b[44m");
  EXPECT_EQ(AttributeCodes(codes, 0x0C), "\x1b[m\x1b[1m\x1b[31m\x1b[40m");
}

TEST(TerminalCodesTest, PaddingIsRemoved) {
  EXPECT_EQ(WithoutPadding("\x1b[H$<5>\x1b[2J$<2*/>"), "\x1b[H\x1b[2J");
  EXPECT_EQ(WithoutPadding("a$b$<"), "a$b$<");
  EXPECT_EQ(WithoutPadding(nullptr), "");
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

using testing::TerminfoFor;

struct DirectCase {
  const char* term;
  const char* white;       // PC colour 15 as a foreground
  const char* blue;        // PC colour 1 as a foreground
  const char* black_back;  // PC colour 0 as a background
};

// Direct-colour entries take RGB values; the PC palette's values go there, never the colour's number.
TEST(TerminfoCodesTest, DirectColourTerminalsGetThePcPalette) {
  const DirectCase kCases[] = {
      {"xterm-direct", "\x1b[38:2::255:255:255m", "\x1b[38:2::0:1:170m", "\x1b[48:2::0:1:0m"},
      {"xterm-direct2", "\x1b[38:2:255:255:255m", "\x1b[38:2:0:1:170m", "\x1b[48:2:0:1:0m"},
      {"konsole-direct", "\x1b[38;2;255;255;255m", "\x1b[38;2;0;1;170m", "\x1b[48;2;0;1;0m"},
      {"xterm-direct256", "\x1b[38:2::255:255:255m", "\x1b[38:2::0:1:170m", "\x1b[48:2::0:1:0m"},
      {"xterm-256color", "\x1b[97m", "\x1b[34m", "\x1b[40m"},
  };
  for (const DirectCase& c : kCases) {
    SCOPED_TRACE(c.term);
    TerminfoFor term(c.term);
    if (!term.Found()) {
      ADD_FAILURE() << "no terminfo entry " << c.term << " (Debian's ncurses-term has it; tools/bootstrap installs it)";
      continue;
    }
    const TerminalCodes codes = TerminalCodesFromTerminfo(STDOUT_FILENO);
    EXPECT_TRUE(codes.sixteen_colors);
    EXPECT_EQ(codes.foreground[PcToAnsiColor(15)], c.white);
    EXPECT_EQ(codes.foreground[PcToAnsiColor(1)], c.blue);
    EXPECT_EQ(codes.background[PcToAnsiColor(0)], c.black_back);
    EXPECT_EQ(AttributeCodes(codes, 0x1F), std::string(c.white) + codes.background[PcToAnsiColor(1)]);
  }
}

// The presenter's shorter forms come from the entry, each only where the entry has it: xterm has them all; screen
// has no bce (an erase there leaves the default colours, not the page's), so no erases, and no rep.
TEST(TerminfoCodesTest, ShorterMovesErasesAndRepeatsAsTheEntryHasThem) {
  {
    TerminfoFor term("xterm-256color");
    ASSERT_TRUE(term.Found());
    const TerminalCodes codes = TerminalCodesFromTerminfo(STDOUT_FILENO);
    EXPECT_EQ(codes.line_start, "\r");
    EXPECT_EQ(codes.down_one, "\n");
    EXPECT_EQ(codes.left_one, "\b");
    ASSERT_TRUE(codes.column_to && codes.row_to && codes.right && codes.up);
    EXPECT_EQ(codes.column_to(0), "\x1b[G") << "a parameter of 1 left out, as the sequence allows";
    EXPECT_EQ(codes.row_to(11), "\x1b[12d");
    EXPECT_EQ(codes.right(5), "\x1b[5C");
    EXPECT_EQ(codes.move_to(4, 0), "\x1b[5H");
    EXPECT_EQ(codes.move_to(0, 4), "\x1b[;5H");
    EXPECT_EQ(codes.move_to(0, 0), "\x1b[H");
    EXPECT_EQ(codes.tab, "\t");
    EXPECT_EQ(codes.back_tab, "\x1b[Z");
    EXPECT_EQ(codes.tab_width, 8);
    EXPECT_EQ(codes.scroll_region(2, 22), "\x1b[3;23r");
    EXPECT_EQ(codes.whole_screen_region, "\x1b[r");
    EXPECT_EQ(codes.delete_lines(3), "\x1b[3M");
    EXPECT_EQ(codes.insert_lines(2), "\x1b[2L");
    EXPECT_EQ(codes.scroll_up(2), "\x1b[2S");
    EXPECT_EQ(codes.scroll_down(2), "\x1b[2T");
    EXPECT_EQ(codes.scroll_up_one, "\n");
    EXPECT_EQ(codes.scroll_down_one, "\x1bM");
    EXPECT_TRUE(codes.erase_in_colour);
    ASSERT_TRUE(codes.erase_characters && codes.repeat_last);
    EXPECT_EQ(codes.erase_characters(12), "\x1b[12X");
    EXPECT_EQ(codes.erase_line_end, "\x1b[K");
    EXPECT_EQ(codes.repeat_last(59), "\x1b[59b") << "the glyph is written first; only the repeat follows";
    EXPECT_EQ(codes.repeat_last(1), "\x1b[b");
    EXPECT_TRUE(codes.wraps_after_last_column);
  }
  {
    TerminfoFor term("screen");
    ASSERT_TRUE(term.Found());
    const TerminalCodes codes = TerminalCodesFromTerminfo(STDOUT_FILENO);
    EXPECT_FALSE(codes.erase_in_colour);
    EXPECT_FALSE(codes.erase_characters);
    EXPECT_TRUE(codes.erase_line_end.empty());
    EXPECT_FALSE(codes.repeat_last);
    ASSERT_TRUE(codes.column_to);
    EXPECT_EQ(codes.column_to(9), "\x1b[10G");
  }
  {
    TerminfoFor term("linux");  // rows move in a region by lines deleted and inserted; no tabs back
    ASSERT_TRUE(term.Found());
    const TerminalCodes codes = TerminalCodesFromTerminfo(STDOUT_FILENO);
    EXPECT_TRUE(codes.scroll_region && codes.delete_lines && codes.insert_lines);
    EXPECT_FALSE(codes.scroll_up || codes.scroll_down);
    EXPECT_EQ(codes.scroll_down_one, "\x1bM");
    EXPECT_EQ(codes.tab, "\t");
    EXPECT_TRUE(codes.back_tab.empty());
  }
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

// A name terminfo does not know, a generic entry and a printing terminal's all leave the xterm codes, as does a
// name that would lead out of terminfo's folders.
TEST(TerminfoCodesTest, NoUsableEntryGivesTheXtermCodes) {
  const TerminalCodes xterm = TerminalCodes::Ansi();
  for (const char* term : {"no-such-terminal", "unknown", "lpr", "printer", "../x/xterm-256color", ""}) {
    SCOPED_TRACE(term);
    testing::TerminfoFor set(term);
    const TerminalCodes codes = TerminalCodesFromTerminfo(STDOUT_FILENO);
    EXPECT_EQ(codes.enter_full_screen, xterm.enter_full_screen);
    EXPECT_EQ(codes.foreground[15], xterm.foreground[15]);
    EXPECT_EQ(codes.move_to(4, 0), xterm.move_to(4, 0));
  }
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

// The interpreter runs for a colour only when it is first used, once; a colour set by hand is kept.
TEST(ColourSequencesTest, EachColourIsFilledInOnceAtItsFirstUse) {
  int fills = 0;
  ColourSequences colours(
      [&fills](int color) {
        ++fills;
        return "{" + std::to_string(color) + "}";
      },
      8);
  EXPECT_EQ(fills, 0);
  const ColourSequences& shown = colours;
  EXPECT_EQ(shown[3], "{3}");
  EXPECT_EQ(shown[3], "{3}");
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(shown[12], "") << "beyond the terminal's colours";
  EXPECT_EQ(fills, 1);
  colours[5] = "five";
  EXPECT_EQ(shown[5], "five");
  EXPECT_EQ(fills, 2) << "filled in before it was set, never after";
}

}  // namespace
}  // namespace kit
