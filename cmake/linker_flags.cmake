# Which of the GNU toolchain's linker options this linker takes (GNU ld, gold, lld and mingw-w64's ld take them
# all; Apple's ld64 takes none):
#   KIT_LINKER_AS_NEEDED        -Wl,--as-needed
#   KIT_LINKER_GC_SECTIONS      -Wl,--gc-sections
#   KIT_LINKER_STATIC_RUNTIMES  -static-libstdc++ -static-libgcc
#   KIT_LINKER_STATIC           -static (the toolchain has the static C library)
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--as-needed" KIT_LINKER_AS_NEEDED)
check_linker_flag(CXX "-Wl,--gc-sections" KIT_LINKER_GC_SECTIONS)
check_linker_flag(CXX "-static-libstdc++;-static-libgcc" KIT_LINKER_STATIC_RUNTIMES)
check_linker_flag(CXX "-static" KIT_LINKER_STATIC)
