#pragma once
// How fast tester reaches its first wait, its title screen complete: beside a static C program that writes the
// same frame and waits, and beside dialog's and whiptail's message boxes, all started and timed the same way.

#include <string>
#include <vector>

#include "bench_common.h"

namespace kit::bench {

/// Starts each program `runs` times, in turn, on a fresh pseudo-terminal. A first untimed run of each finds its
/// complete first frame (the expected texts shown, then quiet) and its length in bytes; each timed run stops the
/// clock when that many bytes have come, and its screen, rebuilt from them afterwards, must be that frame's.
/// Throws std::runtime_error when a program does not start or shows another screen.
std::vector<Row> MeasureStartup(const std::string& tester, int runs);

}  // namespace kit::bench
