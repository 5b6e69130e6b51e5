// Which erase and repeat sequences a terminal offers, from its terminfo entry.
#include "floor_bytes.h"

// After our own headers: term.h defines its capabilities as macros of short names.
#include <curses.h>
#include <term.h>

namespace kit::bench {
namespace {

bool Offers(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

TerminalExtras ExtrasFromTerminfo(const char* terminal) {
  int error = 0;
  TERMINAL* loaded = nullptr;
  if (setupterm(terminal, -1, &error) != OK) return {};
  loaded = cur_term;
  TerminalExtras extras;
  extras.erase_characters = Offers("ech");
  extras.erase_line = Offers("el");
  extras.erase_display = Offers("ed");
  extras.repeat = Offers("rep");
  extras.wrap = tigetflag("am") > 0 && tigetflag("xenl") > 0;
  extras.tabs = Offers("ht") && Offers("cbt") && tigetnum("it") == 8;
  extras.scroll_region = Offers("csr") && Offers("indn") && Offers("rin");
  extras.insert_delete_lines = Offers("il") && Offers("dl");
  del_curterm(loaded);
  return extras;
}

}  // namespace kit::bench
