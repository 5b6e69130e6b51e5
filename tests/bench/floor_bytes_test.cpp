#include "floor_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay_terminal.h"

namespace kit::bench {
namespace {

using e2e::PutText;
using e2e::ScreenSnapshot;

// White on blue everywhere (ESC[97;44m, then the whole screen cleared), the cursor hidden at the top left.
const std::string kBlueScreen = "\x1b[?25l\x1b[97;44m\x1b[2J";

TEST(ChangedSpansTest, SplitsChangesIntoRunsPerRow) {
  ReplayTerminal terminal;
  terminal.Feed(kBlueScreen);
  const ScreenSnapshot before = terminal.Screen();
  ScreenSnapshot after = before;
  EXPECT_TRUE(ChangedSpans(before, after).empty());
  PutText(after, 1, 1, "ab", 15, 1);  // glyphs
  PutText(after, 3, 1, " ", 0, 1);    // a blank's foreground alone shows nothing: no change
  PutText(after, 6, 1, " ", 15, 2);   // background
  PutText(after, 80, 2, "x", 15, 1);
  PutText(after, 1, 3, "y", 15, 1);  // next row: a span of its own
  const std::vector<ChangedSpan> expected = {{1, 1, 2}, {1, 6, 6}, {2, 80, 80}, {3, 1, 1}};
  EXPECT_EQ(ChangedSpans(before, after), expected);
}

TEST(SgrStringTest, SetsOnlyWhatChangesInTheShortestForm) {
  struct Case {
    Pen now, wanted;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{15, 1}, {15, 1}, ""},
      {{15, 1}, {0, 1}, "\x1b[30m"},
      {{0, 1}, {15, 1}, "\x1b[97m"},
      {{15, 1}, {15, 2}, "\x1b[42m"},
      {{}, {15, 1}, "\x1b[97;44m"},  // nothing known: both sides
      {{15, 1}, {e2e::kDefaultColor, e2e::kDefaultColor}, "\x1b[m"},
      {{15, 1}, {14, 7}, "\x1b[93;47m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrString(c.now, c.wanted), c.bytes) << c.now.fore << "/" << c.now.back;
  }
}

TEST(MoveStringTest, PicksTheShortestMove) {
  struct Case {
    int from_column, from_row, to_column, to_row;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {5, 5, 5, 5, ""},
      {5, 5, 6, 5, "\x1b[C"},
      {5, 5, 4, 5, "\b"},
      {5, 5, 1, 5, "\r"},
      {5, 5, 5, 6, "\n"},
      {5, 5, 1, 6, "\n\r"},
      {5, 5, 40, 5, "\x1b[35C"},
      {5, 3, 40, 20, "\x1b[20;40H"},
      {1, 1, 1, 12, "\x1b[12H"},
      {30, 12, 1, 1, "\x1b[H"},
      {81, 4, 1, 5, "\r\n"},       // the wrap is pending: settled by
                                   // CR before the line feed
      {81, 4, 80, 4, "\x1b[80G"},  // staying in the last column still needs a move
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveString(c.from_column, c.from_row, c.to_column, c.to_row), c.bytes)
        << c.from_column << "," << c.from_row << " -> " << c.to_column << "," << c.to_row;
  }
  const std::vector<Case> with_tabs = {
      {5, 5, 9, 5, "\t"},    {5, 5, 17, 5, "\t\t"},    {36, 5, 33, 5, "\x1b[Z"},
      {81, 5, 9, 5, "\r\t"}, {5, 5, 10, 5, "\x1b[5C"}, {30, 5, 9, 5, "\r\t"},
  };
  for (const Case& c : with_tabs) {
    EXPECT_EQ(MoveString(c.from_column, c.from_row, c.to_column, c.to_row, true), c.bytes)
        << c.from_column << "," << c.from_row << " -> " << c.to_column << "," << c.to_row << " with tabs";
  }
}

// A change to a screen that a terminal drew from `history`: the floor, checked by replaying it.
struct FloorCase {
  std::string name;
  std::string history;                          // what drew the screen before
  std::function<void(ScreenSnapshot&)> change;  // the screen after
  CursorLook cursor_after;
  uint64_t with_extras;  // the expected floor with every extra
  uint64_t plain;        // and with cursor moves, colours and glyphs only
};

void ExpectFloor(const FloorCase& c) {
  ReplayTerminal terminal;
  terminal.Feed(c.history);
  const ScreenSnapshot before = terminal.Screen();
  ScreenSnapshot after = before;
  c.change(after);
  for (const bool extras : {true, false}) {
    const std::string floor = FloorString(before, after, terminal.Cursor(), terminal.PenInForce(), c.cursor_after,
                                          extras ? TerminalExtras::All() : TerminalExtras{});
    EXPECT_EQ(ReplayDifference(c.history, floor, after, c.cursor_after), "") << c.name << (extras ? "" : ", plain");
    EXPECT_EQ(floor.size(), extras ? c.with_extras : c.plain) << c.name << (extras ? "" : ", plain") << ": " << floor;
  }
}

TEST(FloorStringTest, ReplayedGivesTheScreenAfterInTheFewestBytes) {
  const std::string field = kBlueScreen + "\x1b[12;20H\x1b[30;47m" + std::string(20, ' ') + "\x1b[12;20H\x1b[?25h";
  const std::vector<FloorCase> cases = {
      {"nothing changes", kBlueScreen, [](ScreenSnapshot&) {}, {1, 1, false}, 0, 0},
      {"a letter typed where the cursor stands",
       field,
       [](ScreenSnapshot& s) { PutText(s, 20, 12, "р", 0, 7); },
       {21, 12, true},
       2,
       2},
      {"a word in another colour far away",
       kBlueScreen,
       [](ScreenSnapshot& s) { PutText(s, 30, 9, "Да", 14, 1); },
       {1, 1, false},
       7 + 5 + 4,  // ESC[9;30H ESC[93m and two glyphs of two bytes
       7 + 5 + 4},
      {"a line of one ASCII glyph",
       kBlueScreen,
       [](ScreenSnapshot& s) { PutText(s, 10, 3, std::string(60, '-'), 15, 1); },
       {1, 1, false},
       3 + 1 + 1 + 5,  // LF LF HT to column 9, its blank again, - ESC[59b
       6 + 60},        // or every glyph
      {"a frame line: many terminals repeat ASCII alone, so its glyphs are written",
       kBlueScreen,
       [](ScreenSnapshot& s) {
         std::string line;
         for (int i = 0; i < 60; ++i) line += "═";
         PutText(s, 10, 3, line, 15, 1);
       },
       {1, 1, false},
       3 + 1 + 60 * 3,  // LF LF HT, the blank, the glyphs
       6 + 60 * 3},
      {"new text in the colours of a blank before it: the colours, then the blank written again",
       kBlueScreen + "\x1b[25;1H\x1b[30;47m Old\x1b[22;1H\x1b[97;44m",
       [](ScreenSnapshot& s) { PutText(s, 2, 25, "New", 0, 7); },
       {1, 1, false},
       3 + 8 + 4,   // three line feeds, ESC[30;47m, the blank and the text
       3 + 8 + 4},  // rather than ESC[25;2H before the colours
      {"a row of text blanked out",
       kBlueScreen + "\x1b[5;1HSome text here",
       [](ScreenSnapshot& s) { PutText(s, 1, 5, std::string(80, ' '), 15, 1); },
       {1, 1, false},
       1 + 3,    // CR ESC[K
       1 + 14},  // CR and the blanks over the text
      {"the whole screen in another colour",
       kBlueScreen,
       [](ScreenSnapshot& s) {
         for (int row = 1; row <= 25; ++row) PutText(s, 1, row, std::string(80, ' '), 0, 7);
         PutText(s, 1, 1, "x", 0, 7);
       },
       {1, 1, false},
       8 + 1 + 3,  // ESC[30;47m x ESC[J
       0},
  };
  for (const FloorCase& c : cases) {
    if (c.plain == 0 && c.with_extras != 0) {
      // No hand count for the plain floor here; it must still replay.
      ReplayTerminal terminal;
      terminal.Feed(c.history);
      const ScreenSnapshot before = terminal.Screen();
      ScreenSnapshot after = before;
      c.change(after);
      const std::string plain =
          FloorString(before, after, terminal.Cursor(), terminal.PenInForce(), c.cursor_after, TerminalExtras{});
      EXPECT_EQ(ReplayDifference(c.history, plain, after, c.cursor_after), "") << c.name;
      const std::string floor =
          FloorString(before, after, terminal.Cursor(), terminal.PenInForce(), c.cursor_after, TerminalExtras::All());
      EXPECT_EQ(ReplayDifference(c.history, floor, after, c.cursor_after), "") << c.name;
      EXPECT_EQ(floor.size(), c.with_extras) << c.name << ": " << floor;
      EXPECT_LT(floor.size(), plain.size()) << c.name;
      continue;
    }
    ExpectFloor(c);
  }
}

// A list window of rows 3..22 moved up by one, a new entry coming in at its foot: the region moves, and only the new
// row is drawn.
std::string ListHistory() {
  std::string history = kBlueScreen;
  for (int row = 3; row <= 22; ++row) {
    history +=
        "\x1b[" + std::to_string(row) + ";3H" + std::string(static_cast<size_t>(row), static_cast<char>('a' + row));
  }
  return history;
}

void ScrollListUp(ScreenSnapshot& s) {
  for (int row = 3; row <= 21; ++row) {
    PutText(s, 1, row, std::string(80, ' '), 15, 1);
    PutText(s, 3, row, std::string(static_cast<size_t>(row + 1), static_cast<char>('a' + row + 1)), 15, 1);
  }
  PutText(s, 1, 22, std::string(80, ' '), 15, 1);
  PutText(s, 3, 22, "New", 15, 1);
}

TEST(FloorStringTest, RowsThatMovedAreMovedInTheirRegion) {
  ReplayTerminal terminal;
  const std::string history = ListHistory();
  terminal.Feed(history);
  const ScreenSnapshot before = terminal.Screen();
  ScreenSnapshot after = before;
  ScrollListUp(after);
  TerminalExtras without = TerminalExtras::All();
  without.scroll_region = false;
  without.insert_delete_lines = false;
  TerminalExtras region_only = TerminalExtras::All();
  region_only.insert_delete_lines = false;
  const auto floor_with = [&](const TerminalExtras& extras) {
    return FloorString(before, after, terminal.Cursor(), terminal.PenInForce(), {1, 1, false}, extras);
  };
  const std::string floor = floor_with(TerminalExtras::All());
  const std::string region = floor_with(region_only);
  const std::string drawn = floor_with(without);
  for (const std::string& bytes : {floor, region, drawn}) {
    EXPECT_EQ(ReplayDifference(history, bytes, after, {1, 1, false}), "") << bytes;
  }
  // ESC[3;22r ESC[S ESC[r, then ESC[22;3H New.
  EXPECT_LE(region.size(), 8u + 3 + 3 + 7 + 3) << region;
  // ESC[3H ESC[M, then ESC[22;3H New: the rows below are blank, so deleting a line at the top is the whole move.
  EXPECT_LE(floor.size(), 4u + 3 + 7 + 3) << floor;
  EXPECT_LT(floor.size(), region.size());
  EXPECT_GT(drawn.size(), 5 * region.size());
}

// The list between a title and a foot line, which stay where they are.
std::string FramedListHistory() { return ListHistory() + "\x1b[1;3HTitle\x1b[24;3HFoot\x1b[22H"; }

// The same list moved down by one, a new entry at its top.
void ScrollListDown(ScreenSnapshot& s) {
  for (int row = 22; row >= 4; --row) {
    PutText(s, 1, row, std::string(80, ' '), 15, 1);
    PutText(s, 3, row, std::string(static_cast<size_t>(row - 1), static_cast<char>('a' + row - 1)), 15, 1);
  }
  PutText(s, 1, 3, std::string(80, ' '), 15, 1);
  PutText(s, 3, 3, "New", 15, 1);
}

// The screen `bytes` leave after `history`, and then after a line feed at the screen's foot, which scrolls the whole
// screen only where no scroll region was left behind.
std::string Outcome(const std::string& history, const std::string& bytes) {
  ReplayTerminal terminal;
  terminal.Feed(history);
  terminal.Feed(bytes);
  std::string seen = terminal.Screen().Dump();
  terminal.Feed("\x1b[25H\nx");
  return seen + terminal.Screen().Dump() + terminal.Screen().DumpColors();
}

// The benchmark's yardstick has no byte to spare: each floor, with any one byte dropped, no longer gives the screen
// (or leaves the terminal in another state).
TEST(FloorStringTest, NoByteOfAFloorCanBeDropped) {
  TerminalExtras region_only = TerminalExtras::All();
  region_only.insert_delete_lines = false;
  const std::vector<std::pair<FloorCase, TerminalExtras>> cases = {
      {{"a word", kBlueScreen, [](ScreenSnapshot& s) { PutText(s, 30, 9, "Да", 14, 1); }, {1, 1, false}, 0, 0},
       TerminalExtras::All()},
      {{"a list moved up in its region", ListHistory(), ScrollListUp, {1, 1, false}, 0, 0}, region_only},
      {{"a list moved up by lines deleted and inserted", FramedListHistory(), ScrollListUp, {1, 1, false}, 0, 0},
       TerminalExtras::All()},
      {{"a list moved down by lines deleted and inserted", FramedListHistory(), ScrollListDown, {1, 1, false}, 0, 0},
       TerminalExtras::All()},
      {{"a blank written again after the colours",
        kBlueScreen + "\x1b[25;1H\x1b[30;47m Old\x1b[22;1H\x1b[97;44m",
        [](ScreenSnapshot& s) { PutText(s, 2, 25, "New", 0, 7); },
        {1, 1, false},
        0,
        0},
       TerminalExtras::All()},
      {{"a row blanked",
        kBlueScreen + "\x1b[5;1HSome text here",
        [](ScreenSnapshot& s) { PutText(s, 1, 5, std::string(80, ' '), 15, 1); },
        {4, 7, true},
        0,
        0},
       TerminalExtras::All()},
  };
  for (const auto& [c, extras] : cases) {
    ReplayTerminal terminal;
    terminal.Feed(c.history);
    const ScreenSnapshot before = terminal.Screen();
    ScreenSnapshot after = before;
    c.change(after);
    const std::string floor =
        FloorString(before, after, terminal.Cursor(), terminal.PenInForce(), c.cursor_after, extras);
    ASSERT_EQ(ReplayDifference(c.history, floor, after, c.cursor_after), "") << c.name;
    if (c.name.find("deleted and inserted") != std::string::npos) {
      EXPECT_NE(floor.find("\x1b[L"), std::string::npos) << c.name << ": " << floor;
    }
    const std::string outcome = Outcome(c.history, floor);
    for (size_t at = 0; at < floor.size(); ++at) {
      const std::string dropped = floor.substr(0, at) + floor.substr(at + 1);
      EXPECT_TRUE(ReplayDifference(c.history, dropped, after, c.cursor_after) != "" ||
                  Outcome(c.history, dropped) != outcome)
          << c.name << ": byte " << at << " of " << floor.size() << " is not needed";
    }
  }
}

TEST(FloorStringTest, TheCursorCostsAMoveOnlyWhereItIsNotAlready) {
  ReplayTerminal terminal;
  terminal.Feed(kBlueScreen + "\x1b[12;29H");
  const ScreenSnapshot before = terminal.Screen();
  ScreenSnapshot after = before;
  PutText(after, 29, 12, "р", 0, 7);
  const TerminalExtras all = TerminalExtras::All();
  const Pen pen = terminal.PenInForce();
  const CursorLook start{29, 12, true};
  EXPECT_EQ(FloorBytes(before, after, start, pen, {30, 12, true}, all), 10u) << "ESC[30;47m р";
  EXPECT_EQ(FloorBytes(before, after, start, pen, {1, 1, true}, all), 13u) << "and ESC[H";
  EXPECT_EQ(FloorBytes(before, after, start, pen, {30, 12, false}, all), 16u) << "and ESC[?25l";
  EXPECT_EQ(FloorBytes(before, before, {1, 1, true}, pen, {5, 5, true}, all), 6u) << "a move alone: ESC[5;5H";
}

TEST(TerminfoExtrasTest, KnowsWhatXtermAndTheVt100Offer) {
  const TerminalExtras xterm = ExtrasFromTerminfo("xterm-256color");
  EXPECT_TRUE(xterm.erase_characters && xterm.erase_line && xterm.erase_display && xterm.repeat && xterm.wrap);
  EXPECT_TRUE(xterm.tabs && xterm.scroll_region && xterm.insert_delete_lines);
  const TerminalExtras vt100 = ExtrasFromTerminfo("vt100");
  EXPECT_FALSE(vt100.erase_characters || vt100.repeat || vt100.scroll_region || vt100.insert_delete_lines);
  EXPECT_TRUE(vt100.erase_line && vt100.erase_display);
}

}  // namespace
}  // namespace kit::bench
