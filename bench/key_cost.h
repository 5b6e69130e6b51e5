#pragma once
// What one key press writes, beside the floors of bytes for the change it made; and the peers' bytes for a key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "floor_bytes.h"
#include "harness/pty_session.h"
#include "harness/temp_dir.h"

namespace kit::bench {

/// The quiet that ends the answer to a key press: every measured press waits it out before the next.
constexpr e2e::Duration kQuietAfterKey{120};

/// What one key press wrote, beside the floors for the change it made: with cursor moves, colours and glyphs
/// only, and with the erase and repeat sequences the terminal offers as well.
struct KeyCost {
  uint64_t bytes = 0;
  uint64_t plain_floor = 0;
  uint64_t floor = 0;
  std::string floor_bytes;  ///< the floor string with the extras, for --raw
};

/// The medians of several presses of one key (or of a sequence whose cost is taken for each key).
struct KeyFigure {
  double bytes = 0;
  double plain_floor = 0;
  double floor = 0;
};

/// The most a key may cost, in floors.
inline constexpr double kFloorTarget = 1.2;

/// The cursor of the session's terminal as the floor takes it.
CursorLook CursorOf(e2e::PtySession& session);

/// The floors for turning the screen the program had drawn with `history` into `after`; each floor string is
/// replayed on a fresh terminal after `history` and must leave `after` exactly, or this throws. `lead` goes before
/// the floor string (entering the alternate screen, for a first frame).
KeyCost Floors(std::string_view history, const e2e::ScreenSnapshot& after, const CursorLook& cursor_after,
               std::string_view label, std::string_view lead = "");

/// Sends `key`, waits until the program has answered and gone quiet, and compares the screens; with `raw` the
/// bytes written and the floor string go to standard error under `label`.
KeyCost MeasureKey(e2e::PtySession& session, std::string_view key, bool raw, std::string_view label);

/// The medians of `costs`.
KeyFigure MedianCost(const std::vector<KeyCost>& costs);

/// A line of the table: the key's bytes against its floor, target kFloorTarget.
Row KeyRow(const std::string& figure, const KeyFigure& cost);

/// Rows whose text differs between two screens: more than two, and a list moved rather than its highlight.
int ChangedRows(const e2e::ScreenSnapshot& before, const e2e::ScreenSnapshot& after);

/// The bytes a peer wrote for each of a row of keys, split into plain moves and moves that scrolled or paged
/// (more than two rows changed): the median of each, 0 where there were none; and the mean of all.
struct PeerBytes {
  double move = 0;
  double scroll = 0;
  double mean = 0;
};

/// Starts `program` with `args` in `directory`, waits for `shown` on its screen and sends each of `keys`, keys
/// that change nothing left out; with `raw` the bytes of each go to standard error.
PeerBytes MeasurePeerKeys(const std::string& program, const std::vector<std::string>& args,
                          const e2e::TempDir& directory, std::string_view shown, const std::vector<std::string>& keys,
                          bool raw);

/// A line of the table: our bytes beside the peers' (0: the peer is missing or had no such key), the target no
/// more than the fewer of them.
Row PeerRow(const std::string& figure, double ours, double dialog, double whiptail);

/// Whether Debian's `program` (/usr/bin/NAME) is there to measure.
bool HavePeer(const std::string& program);

}  // namespace kit::bench
