#pragma once
// The keys of the screens that page: a list question whose options do not fit the answer area, and a commentary
// longer than its window; beside them, dialog's and whiptail's menu and text box of the same texts.

#include <string>
#include <vector>

#include "bench_common.h"

namespace kit::bench {

/// Down presses over a list question of 20 options on three pages: the plain highlight moves and the moves that
/// turn the page, against their floors and beside the peers' menus of the same options as high as the area.
void MeasurePagedOptions(const std::string& tester, bool raw, std::vector<Row>& rows);

/// The paged commentary scrolled a line (Down, Up) and a page (PgDn, PgUp), against the floors and beside the
/// peers' text boxes of the same lines in a box that shows as many.
void MeasurePagedCommentary(const std::string& tester, bool raw, std::vector<Row>& rows);

}  // namespace kit::bench
