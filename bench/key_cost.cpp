/*
 * Sends keys to a program in a pseudo-terminal, counts the bytes it answers with and turns the
 * counts into table rows. For the program under test, the bytes received before the key are
 * replayed on a second terminal, and the floors are worked out from that terminal's screen, cursor
 * and pen. Peers go through the same send-and-settle step but get no floors, since they are
 * compared by byte count alone. Byte counts and output offsets are read before a key is sent, and
 * screens only once the output has gone quiet.
 */
#include "key_cost.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "replay_terminal.h"

namespace kit::bench {

using e2e::Duration;
using e2e::PtySession;
using e2e::ScreenSnapshot;

namespace {

// The terminal the harness emulates, as terminfo describes it.
const TerminalExtras& Extras() {
  // Terminfo is asked on the first call only; later calls share the result.
  static const TerminalExtras extras = ExtrasFromTerminfo("xterm-256color");
  return extras;
}

// Sends `key` and waits until the program has answered it and gone quiet; no answer within the limit means the
// key changed nothing.
void SendAndSettle(PtySession& session, std::string_view key) {
  // Counted before the send, so that even an immediate answer is seen as growth.
  const uint64_t bytes_before = session.BytesReceived();
  session.Send(key);
  (void)session.WaitUntil([&](const ScreenSnapshot&) { return session.BytesReceived() > bytes_before; },
                          "an answer to the key", Duration{1500});
  Require(session.WaitForQuiet(kQuietAfterKey), "quiet after a key");
}

}  // namespace

CursorLook CursorOf(PtySession& session) {
  const auto [column, row] = session.CursorPosition();
  return {column, row, session.CursorVisible()};
}

// Replaying `history` and `lead` gives the state the floor starts from. The returned `bytes` stays
// 0 for the caller to fill in.
KeyCost Floors(std::string_view history, const ScreenSnapshot& after, const CursorLook& cursor_after,
               std::string_view label, std::string_view lead) {
  ReplayTerminal terminal(after.columns(), after.rows());
  terminal.Feed(history);
  terminal.Feed(lead);
  const ScreenSnapshot before = terminal.Screen();
  KeyCost cost;
  for (const bool extras : {false, true}) {
    // `lead` is put in front because its bytes count towards the floor; the check below therefore
    // replays from `history` alone, or `lead` would be applied twice.
    const std::string floor = std::string(lead) + FloorString(before, after, terminal.Cursor(), terminal.PenInForce(),
                                                              cursor_after, extras ? Extras() : TerminalExtras{});
    const std::string wrong = ReplayDifference(history, floor, after, cursor_after);
    if (!wrong.empty()) {
      throw std::runtime_error(std::string(label) + ": the floor string does not give the screen after: " + wrong +
                               "\n  " + Escaped(floor));
    }
    (extras ? cost.floor : cost.plain_floor) = floor.size();
    if (extras) cost.floor_bytes = floor;
  }
  return cost;
}

KeyCost MeasureKey(PtySession& session, std::string_view key, bool raw, std::string_view label) {
  const ScreenSnapshot before = session.Screen();
  const uint64_t bytes_before = session.BytesReceived();
  // Marks where the earlier output ends, so that the answer can be cut off from it afterwards.
  const size_t raw_before = session.RawOutput().size();
  // No answer within the limit means the key changed nothing: 0 bytes, which is what the floor says too.
  SendAndSettle(session, key);
  const std::string_view output = session.RawOutput();
  const std::string_view history = output.substr(0, raw_before);
  {
    // The floors start from a replay of `history`, so they fit this key only if that replay shows
    // the screen the session had before it.
    ReplayTerminal replay(before.columns(), before.rows());
    replay.Feed(history);
    if (!(replay.Screen() == before)) throw std::runtime_error(std::string(label) + ": the replayed screen differs");
  }
  KeyCost cost = Floors(history, session.Screen(), CursorOf(session), label);
  cost.bytes = session.BytesReceived() - bytes_before;
  if (raw) {
    std::cerr << label << ": " << cost.bytes << " bytes, floor " << cost.floor << " (plain " << cost.plain_floor
              << ")\n  " << Escaped(output.substr(raw_before)) << "\n  floor: " << Escaped(cost.floor_bytes) << "\n";
  }
  return cost;
}

// Each median is taken on its own, so the three may come from different presses: bytes 10, 20, 90
// with floors 9, 30, 12 give 20 and 12.
KeyFigure MedianCost(const std::vector<KeyCost>& costs) {
  std::vector<double> bytes, plain, floors;
  for (const KeyCost& cost : costs) {
    bytes.push_back(static_cast<double>(cost.bytes));
    plain.push_back(static_cast<double>(cost.plain_floor));
    floors.push_back(static_cast<double>(cost.floor));
  }
  return {Median(bytes), Median(plain), Median(floors)};
}

Row KeyRow(const std::string& figure, const KeyFigure& cost) {
  // 23 bytes against a floor of 20 give 1.15 and "ok", 26 give 1.3 and "over". A floor of 0 is not
  // divided by: the row shows "-" and "over".
  const double ratio = cost.floor > 0 ? cost.bytes / cost.floor : 0;
  return {figure,
          Fixed(cost.bytes, 0) + " B",
          Fixed(cost.floor, 0) + " B floor (plain " + Fixed(cost.plain_floor, 0) + " B)",
          cost.floor > 0 ? Fixed(ratio) : "-",
          "<= " + Fixed(kFloorTarget, 1),
          cost.floor > 0 && ratio <= kFloorTarget ? "ok" : "over"};
}

int ChangedRows(const ScreenSnapshot& before, const ScreenSnapshot& after) {
  int rows = 0;
  for (int row = 1; row <= after.rows(); ++row) rows += !(before.RowText(row) == after.RowText(row));
  return rows;
}

PeerBytes MeasurePeerKeys(const std::string& program, const std::vector<std::string>& args,
                          const e2e::TempDir& directory, std::string_view shown, const std::vector<std::string>& keys,
                          bool raw) {
  auto session = Start(program, args, directory.path());
  Require(session->WaitForText(shown), program + "'s screen");
  Require(session->WaitForQuiet(Duration{200}), "quiet " + program);
  if (raw) std::cerr << program << ", first screen:\n" << session->Screen().Dump() << "\n";
  std::vector<double> moves, scrolls;
  for (const std::string& key : keys) {
    const ScreenSnapshot before = session->Screen();
    const uint64_t bytes_before = session->BytesReceived();
    const size_t raw_before = session->RawOutput().size();
    SendAndSettle(*session, key);
    const double bytes = static_cast<double>(session->BytesReceived() - bytes_before);
    // Keys without an answer stay out of the medians and the mean, which they would pull down.
    if (bytes == 0) continue;
    const int changed = ChangedRows(before, session->Screen());
    (changed > 2 ? scrolls : moves).push_back(bytes);
    if (raw) {
      std::cerr << program << " " << Escaped(key) << ": " << bytes << " bytes, " << changed << " rows changed\n  "
                << Escaped(std::string_view(session->RawOutput()).substr(raw_before)) << "\n";
    }
  }
  // The mean weighs every answered key alike: moves of 10, 10, 10 and one scroll of 50 give 20,
  // not the 30 halfway between the two medians.
  double total = 0;
  for (const std::vector<double>* part : {&moves, &scrolls}) {
    for (const double bytes : *part) total += bytes;
  }
  const size_t count = moves.size() + scrolls.size();
  return {Median(moves), Median(scrolls), count > 0 ? total / static_cast<double>(count) : 0};
}

Row PeerRow(const std::string& figure, double ours, double dialog, double whiptail) {
  // A missing peer counts as 1e9, so the other one wins: ours 30, dialog 0, whiptail 40 give 0.75
  // and "ok". With both missing the row shows "-" and "over".
  const double fewer = std::min(dialog > 0 ? dialog : 1e9, whiptail > 0 ? whiptail : 1e9);
  const auto peer = [](double bytes) { return bytes > 0 ? Fixed(bytes, 0) + " B" : std::string("-"); };
  return {figure,
          Fixed(ours, 0) + " B",
          "dialog " + peer(dialog) + ", whiptail " + peer(whiptail),
          fewer < 1e9 ? Fixed(ours / fewer) : "-",
          "<= 1 x the fewer",
          fewer < 1e9 && ours <= fewer ? "ok" : "over"};
}

// Looks at this one path and does not search PATH.
bool HavePeer(const std::string& program) { return access(("/usr/bin/" + program).c_str(), X_OK) == 0; }

}  // namespace kit::bench
