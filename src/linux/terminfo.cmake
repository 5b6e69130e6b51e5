# Where Linux keeps the terminfo library: ncursesw's library and header (Debian's names). The programs link none:
# they read the compiled entry and fill in its strings themselves (posix/terminfo_entry, terminfo_parameters).
# The tests and the benchmark compare those with the library, so they find it, read before tests/ and bench/:
#   KIT_NCURSES_INCLUDE_DIR   the folder of term.h
#   KIT_NCURSESW_LIBRARY      the library with terminfo's functions (KIT_TINFO_LIBRARY beside it where split)
if(KIT_TESTS)
  find_library(KIT_NCURSESW_LIBRARY NAMES ncursesw REQUIRED)
  find_library(KIT_TINFO_LIBRARY NAMES tinfow tinfo)
  find_path(KIT_NCURSES_INCLUDE_DIR NAMES term.h PATH_SUFFIXES ncursesw ncurses REQUIRED)
endif()
