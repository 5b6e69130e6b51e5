// The terminal's own sequences, read from its terminfo entry; the terminfo interpreter (posix/terminfo_parameters)
// fills in only the parameterised strings that are more than decimal numbers between texts (colours, cursor
// shapes).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/program_exit.h"
#include "posix/decimal_template.h"
#include "posix/terminal_codes.h"
#include "posix/terminfo_entry.h"
#include "posix/terminfo_parameters.h"

namespace kit {
namespace {

// A string capability without its padding; empty when the terminal lacks it.
std::string Plain(const TerminfoEntry& entry, const char* name) {
  const std::optional<std::string> value = entry.String(name);
  return value ? WithoutPadding(value->c_str()) : std::string();
}

// A parameterised capability filled in by the terminfo interpreter, without padding.
std::string Filled(const std::string& format, int first, int second = 0) {
  return WithoutPadding(FillTerminfoParameters(format, first, second).c_str());
}

// The terminal's text for a parameterised capability of (up to two) numbers: the template, in its shortest form,
// where the format is plain decimal numbers between texts, else the terminfo interpreter.
TerminalString Filler(const std::string& format) {
  if (auto filled = DecimalTemplate::Parse(WithoutPadding(format.c_str()))) {
    return TerminalString(filled->WithDefaultsLeftOut());
  }
  return TerminalString::Computed([format](int first, int second) { return Filled(format, first, second); });
}

// A parameterised capability, or none when the terminal lacks it.
TerminalString NumberCapability(const TerminfoEntry& entry, const char* name) {
  const std::optional<std::string> value = entry.String(name);
  return value ? Filler(*value) : TerminalString();
}

// The PC's sixteen colours as RGB, by PC colour number.
constexpr int kPcPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The colour number that shows PC colour `pc` on a direct-colour terminal, where a colour number is an RGB value.
// There the lowest numbers (8, 16 or 256 of them, by entry) still name the terminal's own palette: a green of 1
// instead of 0 keeps black and blue out of that range and looks the same.
int DirectColor(int pc) {
  const int rgb = kPcPalette[pc];
  return rgb < 256 ? rgb | 0x000100 : rgb;
}

}  // namespace

TerminalCodes TerminalCodesFromTerminfo(int /*fd*/) {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return TerminalCodes::Ansi();
  const std::optional<TerminfoEntry> found = TerminfoEntry::Find(
      term, TerminfoFolders(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
  // A generic entry ("unknown") or a printing terminal's is no terminal to draw on: the terminfo library
  // refuses both, and so the xterm codes go out as for a name it does not know.
  if (!found || found->Flag("gn") || found->Flag("hc")) return TerminalCodes::Ansi();
  const TerminfoEntry& entry = *found;

  const std::optional<std::string> cup = entry.String("cup");
  const std::optional<std::string> setaf = entry.String("setaf");
  const std::optional<std::string> setab = entry.String("setab");
  const int colors = entry.Number("colors");
  if (!cup || !setaf || !setab || colors < 8) {
    throw ProgramExit{kErrorTerminalSize,
                      "ошибка 12: этот терминал не умеет ставить курсор или показывать цвета (переменная TERM)"};
  }

  TerminalCodes codes;
  codes.enter_full_screen = Plain(entry, "smcup");
  codes.leave_full_screen = Plain(entry, "rmcup");
  codes.clear = Plain(entry, "clear");
  if (codes.clear.empty()) codes.clear = Filled(*cup, 0, 0) + Plain(entry, "ed");
  codes.reset_attributes = Plain(entry, "sgr0");
  codes.bold = Plain(entry, "bold");
  codes.hide_cursor = Plain(entry, "civis");
  codes.show_cursor = Plain(entry, "cnorm");
  if (const std::optional<std::string> ss = entry.String("Ss")) {
    codes.underline_cursor = Filled(*ss, 3);
    codes.default_cursor_shape = Plain(entry, "Se");
  }
  codes.bell = Plain(entry, "bel");
  codes.sixteen_colors = colors >= 16;
  // More colours than a palette holds: a direct-colour terminal (xterm-direct, konsole-direct...), which takes
  // the colour as RGB; there colour 15 would be the RGB value 15, nearly black.
  const bool direct = colors > 256;
  const auto number = [direct](int ansi) { return direct ? DirectColor(PcToAnsiColor(ansi)) : ansi; };
  codes.foreground = ColourSequences([format = *setaf, number](int color) { return Filled(format, number(color)); },
                                     codes.sixteen_colors ? 16 : 8);
  codes.background = ColourSequences([format = *setab, number](int color) { return Filled(format, number(color)); }, 8);
  codes.move_to = Filler(*cup);

  codes.line_start = Plain(entry, "cr");
  codes.down_one = Plain(entry, "cud1");
  codes.left_one = Plain(entry, "cub1");
  codes.right_one = Plain(entry, "cuf1");
  codes.up_one = Plain(entry, "cuu1");
  codes.right = NumberCapability(entry, "cuf");
  codes.left = NumberCapability(entry, "cub");
  codes.down = NumberCapability(entry, "cud");
  codes.up = NumberCapability(entry, "cuu");
  codes.column_to = NumberCapability(entry, "hpa");
  codes.row_to = NumberCapability(entry, "vpa");
  // Erases help only where the erased cells take the background in force, as the page's own blanks have it.
  codes.erase_in_colour = entry.Flag("bce");
  if (codes.erase_in_colour) {
    codes.erase_characters = NumberCapability(entry, "ech");
    codes.erase_line_end = Plain(entry, "el");
  }
  // rep writes its glyph first (%p1%c) and then repeats it: the glyph is ours to write, in UTF-8, so only the part
  // after it is kept, its count of glyphs in all (%p2) turned into the count of repeats as the first parameter.
  if (const std::optional<std::string> rep = entry.String("rep")) {
    const std::string& whole = *rep;
    const std::string glyph_part = "%p1%c";
    std::string rest = whole.substr(std::min(whole.size(), glyph_part.size()));
    if (whole.compare(0, glyph_part.size(), glyph_part) == 0 && rest.find("%p1") == std::string::npos) {
      for (size_t at = rest.find("%p2"); at != std::string::npos; at = rest.find("%p2", at)) {
        rest.replace(at, 3, "%p1%{1}%+");
      }
      codes.repeat_last = Filler(rest);
    }
  }
  codes.tab = Plain(entry, "ht");
  codes.back_tab = Plain(entry, "cbt");
  codes.tab_width = std::max(0, entry.Number("it"));
  // Rows move where the terminal can keep the rest in place: a scroll region, or rows deleted and inserted.
  codes.scroll_region = NumberCapability(entry, "csr");
  if (Plain(entry, "csr") == "\x1b[%i%p1%d;%p2%dr") codes.whole_screen_region = "\x1b[r";
  codes.delete_lines = NumberCapability(entry, "dl");
  codes.insert_lines = NumberCapability(entry, "il");
  codes.delete_line = Plain(entry, "dl1");
  codes.insert_line = Plain(entry, "il1");
  codes.scroll_up = NumberCapability(entry, "indn");
  codes.scroll_down = NumberCapability(entry, "rin");
  codes.scroll_up_one = Plain(entry, "ind");
  codes.scroll_down_one = Plain(entry, "ri");
  codes.wraps_after_last_column = entry.Flag("am") && entry.Flag("xenl");
  return codes;
}

}  // namespace kit
