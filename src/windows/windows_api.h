#pragma once
// The Windows API as this layer uses it: the wide-character calls, and none of the header's names that clash
// with the kit's own.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// <windows.h> spells the Win32 call ReplaceFile as a macro; FileSystem::ReplaceFile is the kit's own.
#undef ReplaceFile
