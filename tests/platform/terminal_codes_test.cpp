#include "platform/terminal_codes.h"

#include <gtest/gtest.h>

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
