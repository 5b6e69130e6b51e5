// The presenter's bytes fed to an emulated terminal (libvterm, as the end-to-end tests use) must give exactly the
// page: every glyph and both colours of every cell, on terminals with and without the shorter sequences.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "devices/display.h"
#include "posix/page_renderer.h"
#include "replay_terminal.h"
#include "support/screen_page.h"
#include "support/terminfo_for.h"

namespace kit {
namespace {

using Page = testing::ScreenPage;
using testing::FilledPage;
using testing::PutCell;

// What a terminal must show for `page`, in the harness's terms; with 8 colours, bright foregrounds are bold.
e2e::ScreenSnapshot Expected(const Page& page, bool sixteen_colors = true) {
  e2e::ScreenSnapshot screen(80, 25);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const uint8_t* cell = &page[((row - 1) * 80 + column - 1) * 2];
      e2e::Cell& out = screen.At(column, row);
      out.glyph.clear();
      AppendGlyph(out.glyph, cell[0]);
      out.fore = cell[1] & (sixteen_colors ? 0x0F : 0x07);
      out.bold = !sixteen_colors && (cell[1] & 0x08) != 0;
      out.back = (cell[1] >> 4) & 0x07;
    }
  }
  return screen;
}

// Pages as the screens build them: runs of one glyph (frame lines, blanks) and of text, in a few colours,
// reaching every column, the last two included.
Page RandomPage(std::mt19937& random) {
  const uint8_t attributes[] = {0x1F, 0x17, 0x70, 0x4F, 0x2E, 0x07, 0x9F};
  const uint8_t glyphs[] = {' ', ' ', ' ', 0xCD, 0xC4, 'a', 0xE0, 0xBA, 0x00};
  Page page = FilledPage(attributes[random() % 7]);
  const int pieces = 5 + static_cast<int>(random() % 40);
  for (int i = 0; i < pieces; ++i) {
    const int row = 1 + static_cast<int>(random() % 25);
    const int first = 1 + static_cast<int>(random() % 80);
    const int length = 1 + static_cast<int>(random() % (81 - first));
    const uint8_t attribute = attributes[random() % 7];
    const uint8_t glyph = glyphs[random() % 9];
    const bool text = random() % 3 == 0;
    for (int column = first; column < first + length; ++column) {
      PutCell(page, column, row, text ? static_cast<uint8_t>('A' + random() % 26) : glyph, attribute);
    }
  }
  return page;
}

TerminalCodes Without(TerminalCodes codes, bool erases, bool repeats, bool relative_moves) {
  if (!erases) {
    codes.erase_characters = {};
    codes.erase_line_end.clear();
    codes.erase_in_colour = false;
  }
  if (!repeats) codes.repeat_last = {};
  if (!relative_moves) {
    codes.line_start.clear();
    codes.down_one.clear();
    codes.left_one.clear();
    codes.right_one.clear();
    codes.up_one.clear();
    codes.tab.clear();
    codes.back_tab.clear();
    codes.right = codes.left = codes.down = codes.up = {};
    codes.column_to = codes.row_to = {};
    codes.wraps_after_last_column = false;
  }
  return codes;
}

// A terminal that moves rows by lines deleted and inserted only, or (`lines` false) not at all.
TerminalCodes WithoutScrollRegion(TerminalCodes codes, bool lines) {
  codes.scroll_region = {};
  codes.whole_screen_region.clear();
  codes.scroll_up = codes.scroll_down = {};
  codes.scroll_up_one.clear();
  codes.scroll_down_one.clear();
  if (!lines) {
    codes.delete_lines = codes.insert_lines = {};
    codes.delete_line.clear();
    codes.insert_line.clear();
  }
  return codes;
}

// A region moved by `shift` and the text of the rows that came in, as a list window scrolls, with the row of the
// highlight changed as well now and then.
Page ScrolledBy(const Page& shown, int first, int last, int shift, std::mt19937& random) {
  Page next = shown;
  const size_t row_bytes = 160;
  const auto row_at = [&](Page& page, int row) { return page.begin() + static_cast<long>((row - 1) * row_bytes); };
  const int count = shift > 0 ? shift : -shift;
  const int moved = last - first + 1 - count;
  if (shift > 0) {
    std::copy_n(row_at(const_cast<Page&>(shown), first + count), moved * 160, row_at(next, first));
  } else {
    std::copy_n(row_at(const_cast<Page&>(shown), first), moved * 160, row_at(next, first + count));
  }
  const int incoming = shift > 0 ? last - count + 1 : first;
  const uint8_t attribute = random() % 2 == 0 ? 0x1F : 0x2E;
  for (int row = incoming; row < incoming + count; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool text = column > 3 && column < 3 + static_cast<int>(random() % 60);
      PutCell(next, column, row, text ? static_cast<uint8_t>('a' + random() % 26) : ' ', attribute);
    }
  }
  if (random() % 2 == 0) {
    const int row = first + static_cast<int>(random() % static_cast<unsigned>(last - first + 1));
    for (int column = 2; column <= 79; ++column)
      next[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2 + 1)] = 0x2F;
  }
  return next;
}

// The page after `shown` at `step` of a run of updates: every sixth a new page, every third (else) a region of rows
// moved, as a list scrolls, the rest a small change (a few cells or a run), as a key press makes.
Page NextPage(const Page& shown, int step, std::mt19937& random) {
  if (step % 6 == 0) return RandomPage(random);
  if (step % 3 == 0) {
    const int first = 1 + static_cast<int>(random() % 24);
    const int last = first + 1 + static_cast<int>(random() % static_cast<unsigned>(25 - first));
    const int size = 1 + static_cast<int>(random() % static_cast<unsigned>(last - first));
    return ScrolledBy(shown, first, last, random() % 2 == 0 ? size : -size, random);
  }
  Page next = shown;
  std::mt19937 local(static_cast<unsigned>(step));
  Page overlay = RandomPage(local);
  const int row = 1 + static_cast<int>(random() % 25);
  for (int column = 1; column <= 80; ++column) {
    const size_t at = static_cast<size_t>(((row - 1) * 80 + column - 1) * 2);
    next[at] = overlay[at];
    next[at + 1] = overlay[at + 1];
  }
  return next;
}

struct Terminal {
  std::string name;
  TerminalCodes codes;
};

// The terminals to replay on: the xterm-like codes with and without each kind of shorter sequence, and the entries
// of the terminals a pupil is likely to sit at, where terminfo has them (Debian's ncurses-term).
std::vector<Terminal> Terminals() {
  std::vector<Terminal> terminals = {
      {"xterm", TerminalCodes::Ansi()},
      {"no erase, no repeat (as a vt100)", Without(TerminalCodes::Ansi(), false, false, true)},
      {"no repeat", Without(TerminalCodes::Ansi(), true, false, true)},
      {"absolute moves only", Without(TerminalCodes::Ansi(), true, true, false)},
      {"no scroll region: lines deleted and inserted", WithoutScrollRegion(TerminalCodes::Ansi(), true)},
      {"no way to move rows, no tabs, no erases (as a vt52 with colours)",
       WithoutScrollRegion(Without(TerminalCodes::Ansi(), false, false, false), false)},
  };
  for (const char* name : {"xterm-256color", "screen-256color", "tmux-256color", "linux", "ansi"}) {
    const testing::TerminfoFor term(name);
    if (!term.Found()) {
      ADD_FAILURE() << "no terminfo entry " << name << " (Debian's ncurses-term has it; tools/bootstrap installs it)";
      continue;
    }
    terminals.push_back({name, TerminalCodesFromTerminfo(STDOUT_FILENO)});
  }
  return terminals;
}

// A terminal showing `shown`, drawn as the display draws its first frame on a terminal of the page's size.
struct Replay {
  Replay(const Terminal& terminal, const Page& first) : codes(terminal.codes), shown(first) {
    std::string out = codes.enter_full_screen + codes.reset_attributes;
    if (codes.erase_in_colour) {
      const uint8_t attribute = CommonBlankAttribute(shown.data());
      renderer.SetColours(out, codes, attribute);
      out += codes.clear;
      renderer.CursorHome();
      const Page cleared = FilledPage(attribute);
      renderer.Draw(out, codes, shown.data(), ChangedRuns(cleared.data(), shown.data()), 0, 0, 80);
    } else {
      out += codes.background[0] + codes.clear;
      renderer.CursorHome();
      renderer.Draw(out, codes, shown.data(), AllRuns(), 0, 0, 80);
    }
    screen.Feed(out);
  }

  // The update to `next`, with the cursor left at a place of its own; its bytes.
  std::string Update(const Page& next, int cursor_row, int cursor_column) {
    std::string out;
    renderer.Update(out, codes, shown.data(), next.data(), 0, 0, 80, 25);
    renderer.MoveTo(out, codes, cursor_row, cursor_column);
    screen.Feed(out);
    shown = next;
    return out;
  }

  const TerminalCodes& codes;
  Page shown;
  PageRenderer renderer;
  bench::ReplayTerminal screen;
};

TEST(PageRendererReplayTest, EveryUpdateGivesThePageExactly) {
  for (const Terminal& terminal : Terminals()) {
    std::mt19937 random(16);
    Replay replay(terminal, RandomPage(random));
    ASSERT_TRUE(e2e::SameScreen(Expected(replay.shown, terminal.codes.sixteen_colors), replay.screen.Screen()))
        << terminal.name << ", first frame";
    for (int step = 0; step < 90; ++step) {
      const Page next = NextPage(replay.shown, step, random);
      const int cursor_row = static_cast<int>(random() % 25);
      const int cursor_column = static_cast<int>(random() % 80);
      replay.Update(next, cursor_row, cursor_column);
      ASSERT_TRUE(e2e::SameScreen(Expected(next, terminal.codes.sixteen_colors), replay.screen.Screen()))
          << terminal.name << ", step " << step;
      const bench::CursorLook cursor = replay.screen.Cursor();
      ASSERT_EQ(cursor.row, cursor_row + 1) << terminal.name << ", step " << step;
      ASSERT_EQ(cursor.column, cursor_column + 1) << terminal.name << ", step " << step;
    }
  }
}

// Every size of move of a list window's rows (3..23), both ways: the page comes out exactly, never in more bytes
// than drawing the changed cells alone, and in fewer where the terminal can move rows.
TEST(PageRendererReplayTest, RowsMovedInARegionOfEverySizeAndWay) {
  for (const Terminal& terminal : Terminals()) {
    const bool moves_rows =
        terminal.codes.scroll_region || terminal.codes.delete_lines || !terminal.codes.delete_line.empty();
    std::mt19937 random(28);
    Page start = FilledPage(0x1F);
    for (int row = 3; row <= 23; ++row) {  // a distinct text on each row
      for (int column = 3; column < 30 + row; ++column)
        PutCell(start, column, row, static_cast<uint8_t>('a' + (row + column) % 26), 0x1F);
    }
    for (int shift = -20; shift <= 20; ++shift) {
      if (shift == 0) continue;
      Replay replay(terminal, start);
      const Page next = ScrolledBy(start, 3, 23, shift, random);
      PageRenderer alone = replay.renderer;
      std::string drawn;
      alone.Draw(drawn, terminal.codes, next.data(), ChangedRuns(start.data(), next.data()), 0, 0, 80);
      alone.MoveTo(drawn, terminal.codes, 0, 0);
      const std::string bytes = replay.Update(next, 0, 0);
      ASSERT_TRUE(e2e::SameScreen(Expected(next, terminal.codes.sixteen_colors), replay.screen.Screen()))
          << terminal.name << ", shift " << shift;
      EXPECT_LE(bytes.size(), drawn.size()) << terminal.name << ", shift " << shift;
      if (moves_rows && std::abs(shift) <= 5) {
        EXPECT_LT(bytes.size(), drawn.size()) << terminal.name << ", shift " << shift << ": the rows were not moved";
      }
    }
  }
}

// Pricing cut short (a way given up once it costs more than the best so far, the moves of rows weighed before
// drawing alone) must choose exactly what drawing every way to its end chooses: the same bytes, and the terminal
// left in the same state (the next move's bytes the same), over random updates, region moves and list windows
// scrolled by every shift, with the highlight moved as well, from where the cursor was left at random.
TEST(PageRendererReplayTest, PricingCutShortChoosesWhatWholePricingChooses) {
  for (const Terminal& terminal : Terminals()) {
    std::mt19937 random(40);
    Page start = FilledPage(0x1F);
    for (int row = 3; row <= 23; ++row) {
      for (int column = 3; column < 30 + row; ++column)
        PutCell(start, column, row, static_cast<uint8_t>('a' + (row + column) % 26), 0x1F);
    }
    Replay replay(terminal, start);
    for (int step = 0; step < 400; ++step) {
      Page next;
      if (step % 2 == 0) {
        next = NextPage(replay.shown, step, random);
      } else {
        const int shift = static_cast<int>(random() % 41) - 20;
        next = ScrolledBy(replay.shown, 3, 23, shift == 0 ? 1 : shift, random);
      }
      PageRenderer whole = replay.renderer;
      std::string whole_bytes;
      whole.Update(whole_bytes, terminal.codes, replay.shown.data(), next.data(), 0, 0, 80, 25,
                   PageRenderer::Pricing::kWhole);
      PageRenderer cut = replay.renderer;
      std::string cut_bytes;
      cut.Update(cut_bytes, terminal.codes, replay.shown.data(), next.data(), 0, 0, 80, 25);
      ASSERT_EQ(cut_bytes, whole_bytes) << terminal.name << ", step " << step;
      const int cursor_row = static_cast<int>(random() % 25);
      const int cursor_column = static_cast<int>(random() % 80);
      std::string whole_move, cut_move;
      whole.MoveTo(whole_move, terminal.codes, cursor_row, cursor_column);
      cut.MoveTo(cut_move, terminal.codes, cursor_row, cursor_column);
      ASSERT_EQ(cut_move, whole_move) << terminal.name << ", step " << step;
      replay.Update(next, cursor_row, cursor_column);
    }
  }
}

}  // namespace
}  // namespace kit
