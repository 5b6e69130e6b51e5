// The terminal's own sequences, read from terminfo.
#include <cstdlib>

#include "base/program_exit.h"
#include "platform/terminal_codes.h"

// After our own headers: term.h defines its capabilities as macros of short names.
#include <curses.h>
#include <term.h>

#undef clear
#undef bell
#undef bold

namespace kit {
namespace {

// A string capability, or nullptr when the terminal lacks it.
const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string Capability(const char* name) { return WithoutPadding(StringCapability(name)); }

}  // namespace

TerminalCodes TerminalCodesFromTerminfo(int fd) {
  int error = 0;
  if (std::getenv("TERM") == nullptr || setupterm(nullptr, fd, &error) != OK) return TerminalCodes::Ansi();

  const char* cup = StringCapability("cup");
  const char* setaf = StringCapability("setaf");
  const char* setab = StringCapability("setab");
  const int colors = tigetnum("colors");
  if (cup == nullptr || setaf == nullptr || setab == nullptr || colors < 8) {
    throw ProgramExit{kErrorTerminalSize,
                      "ошибка 12: этот терминал не умеет ставить курсор или показывать цвета (переменная TERM)"};
  }

  TerminalCodes codes;
  codes.enter_full_screen = Capability("smcup");
  codes.leave_full_screen = Capability("rmcup");
  codes.clear = Capability("clear");
  if (codes.clear.empty()) codes.clear = WithoutPadding(tiparm(cup, 0, 0)) + Capability("ed");
  codes.reset_attributes = Capability("sgr0");
  codes.bold = Capability("bold");
  codes.hide_cursor = Capability("civis");
  codes.show_cursor = Capability("cnorm");
  if (const char* ss = StringCapability("Ss")) {
    codes.underline_cursor = WithoutPadding(tiparm(ss, 3));
    codes.default_cursor_shape = Capability("Se");
  }
  codes.bell = Capability("bel");
  codes.sixteen_colors = colors >= 16;
  for (int color = 0; color < (codes.sixteen_colors ? 16 : 8); ++color) {
    codes.foreground[color] = WithoutPadding(tiparm(setaf, color));
  }
  for (int color = 0; color < 8; ++color) codes.background[color] = WithoutPadding(tiparm(setab, color));
  const std::string move_format = cup;
  codes.move_to = [move_format](int row, int column) {
    return WithoutPadding(tiparm(move_format.c_str(), row, column));
  };
  return codes;
}

}  // namespace kit
