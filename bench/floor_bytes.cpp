#include "floor_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace kit::bench {

using e2e::Cell;
using e2e::kDefaultColor;
using e2e::ScreenSnapshot;
namespace {

// The ANSI colour number (0..15) of PC colour `pc`: the PC has blue at 1 and red at 4.
int AnsiColor(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1); }

// CSI n <final>, the parameter left out where it is the default of 1.
std::string Csi(int count, char final) {
  return "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + final;
}

std::string ForeParameter(int color) {
  if (color == kDefaultColor) return "39";
  if (color < 0 || color > 15) throw std::invalid_argument("a foreground that is no PC colour");
  const int ansi = AnsiColor(color);
  return ansi < 8 ? "3" + std::to_string(ansi) : "9" + std::to_string(ansi - 8);
}

std::string BackParameter(int color) {
  if (color == kDefaultColor) return "49";
  if (color < 0 || color > 15) throw std::invalid_argument("a background that is no PC colour");
  const int ansi = AnsiColor(color);
  return ansi < 8 ? "4" + std::to_string(ansi) : "10" + std::to_string(ansi - 8);
}

void KeepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// Ways to reach column `to` on the same row from `from`; `phantom`: the wrap is pending, so staying put
// needs an explicit move too.
std::vector<std::string> HorizontalMoves(int from, int to, bool phantom, bool tabs) {
  std::vector<std::string> moves;
  if (from == to && !phantom) moves.emplace_back();
  moves.push_back("\r" + (to > 1 ? Csi(to - 1, 'C') : std::string()));
  if (to > from) moves.push_back(Csi(to - from, 'C'));
  // Tab stops stand at columns 1, 9, 17... (1-based): tabs to the last stop before the column, then on.
  const int stop = (to - 1) / 8 * 8 + 1;
  const auto then_right = [&](std::string way) { return way + (to > stop ? Csi(to - stop, 'C') : std::string()); };
  if (tabs && stop > 1) moves.push_back(then_right("\r" + std::string(static_cast<size_t>((stop - 1) / 8), '\t')));
  if (tabs && !phantom && stop > from) {
    moves.push_back(then_right(std::string(static_cast<size_t>((stop - 1) / 8 - (from - 1) / 8), '\t')));
  }
  if (tabs && !phantom && stop < from) {
    std::string back;
    for (int at = (from - 2) / 8 * 8 + 1; at >= stop; at -= 8) back += "\x1b[Z";
    moves.push_back(then_right(back));
  }
  if (to < from) {
    if (from - to <= 3) moves.emplace_back(static_cast<size_t>(from - to), '\b');
    moves.push_back(Csi(from - to, 'D'));
  }
  moves.push_back(Csi(to, 'G'));
  return moves;
}

std::vector<std::string> VerticalMoves(int from, int to) {
  std::vector<std::string> moves;
  if (from == to) moves.emplace_back();
  if (to > from) {
    if (to - from <= 3) moves.emplace_back(static_cast<size_t>(to - from), '\n');
    moves.push_back(Csi(to - from, 'B'));
  }
  if (to < from) moves.push_back(Csi(from - to, 'A'));
  moves.push_back(Csi(to, 'd'));
  return moves;
}

// The same look: a blank shows no foreground.
bool SameCell(const Cell& a, const Cell& b) {
  return a.glyph == b.glyph && a.back == b.back && (a.fore == b.fore || a.glyph == " ");
}

constexpr int kNoCost = std::numeric_limits<int>::max() / 2;

// One search from one starting screen (the screen before, or a cleared one): a shortest path over the states
// (cursor cell, colours in force), the cells written in reading order.
class FloorSearch {
 public:
  FloorSearch(const ScreenSnapshot& base, const ScreenSnapshot& after, const CursorLook& cursor_before,
              const Pen& pen_before, const CursorLook& cursor_after, const TerminalExtras& extras)
      : after_(after), cursor_after_(cursor_after), extras_(extras), columns_(after.columns()), rows_(after.rows()) {
    cells_ = columns_ * rows_;
    pens_.push_back(pen_before);
    for (int row = 1; row <= rows_; ++row) {
      Pen before_this{kUnknownColor, kUnknownColor};
      for (int column = 1; column <= columns_; ++column) {
        const Cell& cell = after.At(column, row);
        // A blank takes the foreground of the cell before it where the backgrounds agree: it shows none, so the
        // cheapest way writes it in the colours in force.
        Pen pen{cell.fore, cell.back};
        if (cell.glyph == " " && before_this.back == cell.back) pen.fore = before_this.fore;
        before_this = pen;
        colour_.push_back(PenIndex(pen));
        glyph_.push_back(&cell.glyph);
        correct_.push_back(SameCell(base.At(column, row), cell));
      }
    }
    next_incorrect_.assign(cells_ + 1, cells_);
    for (int at = cells_ - 1; at >= 0; --at) next_incorrect_[at] = correct_[at] ? next_incorrect_[at + 1] : at;
    glyph_bytes_before_.assign(cells_ + 1, 0);
    for (int at = 0; at < cells_; ++at) glyph_bytes_before_[at + 1] = glyph_bytes_before_[at] + glyph_[at]->size();
    same_colour_end_.assign(cells_, 0);
    same_cell_end_.assign(cells_, 0);
    blank_end_.assign(cells_, -1);
    blank_to_screen_end_.assign(cells_ + 1, false);
    for (int at = cells_ - 1; at >= 0; --at) {
      const int column = at % columns_ + 1;
      const bool last = column == columns_;
      const bool blank = *glyph_[at] == " ";
      same_colour_end_[at] = !last && colour_[at + 1] == colour_[at] ? same_colour_end_[at + 1] : column;
      same_cell_end_[at] =
          !last && colour_[at + 1] == colour_[at] && *glyph_[at + 1] == *glyph_[at] ? same_cell_end_[at + 1] : column;
      if (blank)
        blank_end_[at] =
            !last && blank_end_[at + 1] >= 0 && colour_[at + 1] == colour_[at] ? blank_end_[at + 1] : column;
      blank_to_screen_end_[at] =
          blank && (at + 1 == cells_ || (blank_to_screen_end_[at + 1] && colour_[at + 1] == colour_[at]));
    }
    start_column_ = cursor_before.column >= columns_ ? columns_ + 1 : cursor_before.column;
    start_row_ = cursor_before.row;
  }

  // The bytes of the shortest way found, after `prefix` (which leaves `prefix_pen` in force).
  std::string Run(const std::string& prefix, const Pen& prefix_pen) {
    const int pens = static_cast<int>(pens_.size());
    const int states = rows_ * (columns_ + 1) * pens;
    cost_.assign(states, kNoCost);
    from_.assign(states, -1);
    piece_.assign(states, std::string());
    finish_cost_ = kNoCost;
    // The start looks at the whole screen; every other state only at the cells after its cursor.
    Expand(-1, start_column_, start_row_, PenIndex(prefix_pen), static_cast<int>(prefix.size()));
    for (int state = 0; state < states; ++state) {
      if (cost_[state] >= kNoCost) continue;
      const int pen = state % pens;
      const int column = (state / pens) % (columns_ + 1) + 1;
      const int row = state / pens / (columns_ + 1) + 1;
      Expand(state, column, row, pen, cost_[state]);
    }
    std::string out;
    std::vector<const std::string*> parts{&finish_piece_};
    for (int state = finish_from_; state >= 0; state = from_[state]) parts.push_back(&piece_[state]);
    parts.push_back(&prefix);
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) out += **part;
    return out;
  }

  // The most frequent colours of blanks on the screen after, for a clear of the whole screen first.
  std::vector<Pen> BlankColours(size_t count) const {
    std::map<int, int> seen;
    for (int at = 0; at < cells_; ++at) {
      if (*glyph_[at] == " ") ++seen[colour_[at]];
    }
    std::vector<std::pair<int, int>> ranked(seen.begin(), seen.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Pen> out;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) out.push_back(pens_[ranked[i].first]);
    return out;
  }

 private:
  int PenIndex(const Pen& pen) {
    for (size_t i = 0; i < pens_.size(); ++i) {
      if (pens_[i] == pen) return static_cast<int>(i);
    }
    pens_.push_back(pen);
    return static_cast<int>(pens_.size() - 1);
  }

  int State(int row, int column, int pen) const {
    return ((row - 1) * (columns_ + 1) + (column - 1)) * static_cast<int>(pens_.size()) + pen;
  }

  std::string Glyphs(int from, int to) const {  // cells from..to-1
    std::string out;
    for (int at = from; at < to; ++at) out += *glyph_[at];
    return out;
  }

  const std::string& Sgr(int now, int wanted) {
    const auto key = std::make_pair(now, wanted);
    auto found = sgr_.find(key);
    if (found == sgr_.end()) found = sgr_.emplace(key, SgrString(pens_[now], pens_[wanted])).first;
    return found->second;
  }

  const std::string& Move(int from_column, int from_row, int to) {
    const auto key = std::make_pair(State(from_row, from_column, 0), to);
    auto found = moves_.find(key);
    if (found == moves_.end()) {
      found = moves_.emplace(key, MoveString(from_column, from_row, to % columns_ + 1, to / columns_ + 1, extras_.tabs))
                  .first;
    }
    return found->second;
  }

  std::string Final(int column, int row) const {
    if (!cursor_after_.visible) return {};
    return MoveString(column, row, cursor_after_.column, cursor_after_.row, extras_.tabs);
  }

  void Relax(int state, int cost, int from, std::string piece) {
    if (cost >= cost_[state]) return;
    cost_[state] = cost;
    from_[state] = from;
    piece_[state] = std::move(piece);
  }

  void Finish(int cost, int from, std::string piece) {
    if (cost >= finish_cost_) return;
    finish_cost_ = cost;
    finish_from_ = from;
    finish_piece_ = std::move(piece);
  }

  // The cheapest way to stand at `target` with `pen` in force, from the cursor at (column, row); `wrap_allowed`:
  // a pending wrap is known to be real.
  std::string Reach(int column, int row, int pen, int target, bool wrap_allowed) {
    std::string best = Move(column, row, target);
    const int target_row = target / columns_ + 1;
    const int target_column = target % columns_ + 1;
    if (column <= columns_ && target_row == row && column < target_column) {
      const int at = (row - 1) * columns_ + column - 1;
      if (colour_[at] == pen && same_colour_end_[at] >= target_column - 1 &&
          glyph_bytes_before_[target] - glyph_bytes_before_[at] < best.size()) {
        best = Glyphs(at, target);
      }
    }
    if (extras_.wrap && wrap_allowed && column == columns_ + 1 && row < rows_ && target_row == row + 1) {
      const int at = row * columns_;
      if (target == at) return {};
      if (colour_[at] == pen && same_colour_end_[at] >= target_column - 1 &&
          glyph_bytes_before_[target] - glyph_bytes_before_[at] < best.size()) {
        best = Glyphs(at, target);
      }
    }
    return best;
  }

  // After an erase of cells first..last (0-based, one row) with the cursor left at `first` and `pen` in force.
  void AfterErase(int from, int cost, const std::string& piece, int first, int last, int pen) {
    const int column = first % columns_ + 1;
    const int row = first / columns_ + 1;
    const int next = next_incorrect_[last + 1];
    if (next == cells_) {
      const std::string final = Final(column, row);
      Finish(cost + static_cast<int>(final.size()), from, piece + final);
      return;
    }
    std::string reach = Move(column, row, next);
    const int next_row = next / columns_ + 1;
    const int next_column = next % columns_ + 1;
    if (next_row == row && same_colour_end_[first] >= next_column - 1 &&
        glyph_bytes_before_[next] - glyph_bytes_before_[first] < reach.size()) {
      reach = Glyphs(first, next);
    }
    Relax(State(next_row, next_column, pen), cost + static_cast<int>(reach.size()), from, piece + reach);
  }

  // The ways on from the cursor at (column, row) with `pen` in force, reached for `cost`; `state` -1: the start.
  void Expand(int state, int column, int row, int pen, int cost) {
    const bool is_start = state < 0;
    const int here = is_start ? 0 : column == columns_ + 1 ? row * columns_ : (row - 1) * columns_ + column - 1;
    const int target = next_incorrect_[std::min(here, cells_)];
    if (target == cells_) {
      const std::string final = Final(column, row);
      Finish(cost + static_cast<int>(final.size()), state, final);
      return;
    }
    const std::string reach = Reach(column, row, pen, target, !is_start);
    const int target_row = target / columns_ + 1;
    const int target_column = target % columns_ + 1;
    const int wanted = colour_[target];
    const std::string& sgr = Sgr(pen, wanted);
    const int base = cost + static_cast<int>(reach.size() + sgr.size());
    const std::string& glyph = *glyph_[target];
    const int glyph_size = static_cast<int>(glyph.size());

    Relax(State(target_row, target_column + 1, wanted), base + glyph_size, state, reach + sgr + glyph);
    // Or to an earlier cell of the row from which the cells up to the target already show what they must in the
    // wanted colours: the colours first, then those cells written again (a line feed and a carriage return and a
    // blank can cost less than a move to the target).
    for (int from = target - 1; from >= (target_row - 1) * columns_; --from) {
      if (!correct_[from] || colour_[from] != wanted) break;
      const size_t again = glyph_bytes_before_[target] - glyph_bytes_before_[from];
      if (again >= reach.size()) break;
      const std::string way = Reach(column, row, pen, from, !is_start);
      if (way.size() + again >= reach.size()) continue;
      // The cursor then stands at the target with the colours in force: every way on from there (a repeat, an erase)
      // is open.
      Relax(State(target_row, target_column, wanted), cost + static_cast<int>(way.size() + sgr.size() + again), state,
            way + sgr + Glyphs(from, target));
    }
    // Only an ASCII glyph is repeated, as the presenter does: many terminals repeat nothing else reliably.
    if (extras_.repeat && glyph_size == 1) {
      // libvterm 0.1 waits to wrap after a repeat that ends on the column before the last, as no terminal should;
      // such a repeat would not give the screen it promises there, so it is left out.
      for (int last = target_column + 2; last <= same_cell_end_[target]; ++last) {
        if (last == columns_ - 1) continue;
        const std::string repeat = Csi(last - target_column, 'b');
        const int repeat_cost = base + glyph_size + static_cast<int>(repeat.size());
        const int next = State(target_row, last + 1, wanted);
        if (repeat_cost < cost_[next]) Relax(next, repeat_cost, state, reach + sgr + glyph + repeat);
      }
    }
    if (blank_end_[target] >= target_column) {
      const int row_start = (target_row - 1) * columns_;
      if (extras_.erase_characters) {
        for (int last = target_column; last <= blank_end_[target]; ++last) {
          const std::string erase = Csi(last - target_column + 1, 'X');
          AfterErase(state, base + static_cast<int>(erase.size()), reach + sgr + erase, target, row_start + last - 1,
                     wanted);
        }
      }
      if (extras_.erase_line && blank_end_[target] == columns_) {
        AfterErase(state, base + 3, reach + sgr + "\x1b[K", target, row_start + columns_ - 1, wanted);
      }
    }
    if (extras_.erase_display && blank_to_screen_end_[target]) {
      const std::string final = Final(target_column, target_row);
      Finish(base + 3 + static_cast<int>(final.size()), state, reach + sgr + "\x1b[J" + final);
    }
  }

  const ScreenSnapshot& after_;
  CursorLook cursor_after_;
  TerminalExtras extras_;
  int columns_;
  int rows_;
  int cells_ = 0;
  int start_column_ = 1;
  int start_row_ = 1;
  std::vector<Pen> pens_;
  std::vector<int> colour_;  // pen index of each cell on the screen after
  std::vector<const std::string*> glyph_;
  std::vector<bool> correct_;  // the cell shows already what it must
  std::vector<int> next_incorrect_;
  std::vector<size_t> glyph_bytes_before_;
  std::vector<int> same_colour_end_;  // last column of the run of cells in the same colours
  std::vector<int> same_cell_end_;    // last column of the run of the same glyph in the same colours
  std::vector<int> blank_end_;        // last column of the run of blanks in the same colours, -1: no blank
  std::vector<bool> blank_to_screen_end_;
  std::map<std::pair<int, int>, std::string> sgr_;
  std::map<std::pair<int, int>, std::string> moves_;
  std::vector<int> cost_;
  std::vector<int> from_;
  std::vector<std::string> piece_;
  int finish_cost_ = kNoCost;
  int finish_from_ = -1;
  std::string finish_piece_;
};

// Rows `first`..`last` (1-based) moved by `shift`: up when positive, as PageScroll says it in the presenter.
struct RegionMove {
  int first = 1;
  int last = 1;
  int shift = 0;
  int gain = 0;  // rows the move gets right that were wrong before
};

bool SameRow(const ScreenSnapshot& a, int row_a, const ScreenSnapshot& b, int row_b) {
  for (int column = 1; column <= a.columns(); ++column) {
    if (!SameCell(a.At(column, row_a), b.At(column, row_b))) return false;
  }
  return true;
}

// Every region whose rows `after` shows moved from `before` (the longest runs of such rows), most rows gained first.
std::vector<RegionMove> RegionMoves(const ScreenSnapshot& before, const ScreenSnapshot& after) {
  const int rows = after.rows();
  std::vector<RegionMove> found;
  for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
    if (shift == 0) continue;
    int run_first = 0;
    int gain = 0;
    const int first_row = std::max(1, 1 - shift);
    const int last_row = std::min(rows, rows - shift);
    for (int row = first_row; row <= last_row + 1; ++row) {
      if (row <= last_row && SameRow(after, row, before, row + shift)) {
        if (run_first == 0) run_first = row;
        gain += !SameRow(after, row, before, row);
        continue;
      }
      if (run_first != 0 && gain > 0) {
        found.push_back(shift > 0 ? RegionMove{run_first, row - 1 + shift, shift, gain}
                                  : RegionMove{run_first + shift, row - 1, shift, gain});
      }
      run_first = 0;
      gain = 0;
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const RegionMove& a, const RegionMove& b) { return a.gain > b.gain; });
  return found;
}

// DECSTBM for rows first..last, SU or SD by the shift, and the whole screen as the region again; the cursor ends at
// the top left, where setting a region puts it.
std::string RegionMoveString(const RegionMove& move, int rows) {
  const int count = std::abs(move.shift);
  const std::string scroll = Csi(count, move.shift > 0 ? 'S' : 'T');
  if (move.first == 1 && move.last == rows) return scroll + "\x1b[H";
  const std::string top = move.first == 1 ? "" : std::to_string(move.first);
  const std::string bottom = move.last == rows ? "" : std::to_string(move.last);
  return "\x1b[" + top + (bottom.empty() ? "" : ";" + bottom) + "r" + scroll + "\x1b[r";
}

// The same move by lines deleted and inserted, from the cursor at (column, row): each at column 1 of its row, where
// the cursor stays. Rows moved up: deleted at the region's top (the rows below come up), inserted again above the rows
// below it; moved down: deleted above the rows below, inserted at the top. A region that ends at the screen's foot
// needs one of the two. `end_row` gets the row the cursor is left on.
std::string LineMoveString(const RegionMove& move, int rows, int column, int row, bool tabs, int& end_row) {
  const int count = std::abs(move.shift);
  const int above_the_rest = move.last - count + 1;
  std::vector<std::pair<int, char>> steps;  // (row, final byte)
  if (move.shift > 0) {
    steps.emplace_back(move.first, 'M');
    if (move.last < rows) steps.emplace_back(above_the_rest, 'L');
  } else {
    if (move.last < rows) steps.emplace_back(above_the_rest, 'M');
    steps.emplace_back(move.first, 'L');
  }
  std::string out;
  for (const auto& [at, final] : steps) {
    out += MoveString(column, row, 1, at, tabs) + Csi(count, final);
    column = 1;
    row = at;
  }
  end_row = row;
  return out;
}

// `before` once the terminal has done `move`, the rows that came in blank in `pen`.
ScreenSnapshot AfterRegionMove(const ScreenSnapshot& before, const RegionMove& move, const Pen& pen) {
  ScreenSnapshot moved = before;
  for (int row = move.first; row <= move.last; ++row) {
    const int from = row + move.shift;
    const bool incoming = from < move.first || from > move.last;
    for (int column = 1; column <= before.columns(); ++column) {
      Cell& cell = moved.At(column, row);
      if (incoming) {
        cell = Cell{};
        cell.fore = pen.fore;
        cell.back = pen.back;
      } else {
        cell = before.At(column, from);
      }
    }
  }
  return moved;
}

}  // namespace

std::vector<ChangedSpan> ChangedSpans(const ScreenSnapshot& before, const ScreenSnapshot& after) {
  std::vector<ChangedSpan> spans;
  const auto differs = [&](int column, int row) { return !SameCell(before.At(column, row), after.At(column, row)); };
  for (int row = 1; row <= after.rows(); ++row) {
    int column = 1;
    while (column <= after.columns()) {
      if (!differs(column, row)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= after.columns() && differs(column, row)) ++column;
      spans.push_back({row, first, column - 1});
    }
  }
  return spans;
}

std::string SgrString(const Pen& now, const Pen& wanted) {
  std::vector<std::string> parameters;
  if (wanted.fore != now.fore) parameters.push_back(ForeParameter(wanted.fore));
  if (wanted.back != now.back) parameters.push_back(BackParameter(wanted.back));
  if (parameters.empty()) return {};
  std::string joined;
  for (const std::string& parameter : parameters) joined += (joined.empty() ? "" : ";") + parameter;
  std::string best = "\x1b[" + joined + "m";
  // A reset sets both sides to the default: only the sides that are not the default follow it.
  std::string after_reset;
  if (wanted.fore != kDefaultColor) after_reset += ";" + ForeParameter(wanted.fore);
  if (wanted.back != kDefaultColor) after_reset += ";" + BackParameter(wanted.back);
  KeepShorter(best, after_reset.empty() ? "\x1b[m" : "\x1b[0" + after_reset + "m");
  return best;
}

std::string MoveString(int from_column, int from_row, int to_column, int to_row, bool tabs) {
  const bool phantom = from_column > 80 || from_column < 1;
  const int column = phantom ? 80 : from_column;
  std::string best;
  if (to_row == 1 && to_column == 1) best = "\x1b[H";
  else if (to_column == 1) best = "\x1b[" + std::to_string(to_row) + "H";
  else if (to_row == 1) best = "\x1b[;" + std::to_string(to_column) + "H";
  else best = "\x1b[" + std::to_string(to_row) + ";" + std::to_string(to_column) + "H";
  for (const std::string& across : HorizontalMoves(column, to_column, phantom, tabs)) {
    for (const std::string& down : VerticalMoves(from_row, to_row)) {
      // A pending wrap is settled by the move across first, so that a line feed cannot meet it.
      KeepShorter(best, phantom ? across + down : down + across);
    }
  }
  return best;
}

std::string FloorString(const ScreenSnapshot& before, const ScreenSnapshot& after, const CursorLook& cursor_before,
                        const Pen& pen_before, const CursorLook& cursor_after, const TerminalExtras& extras) {
  if (before.columns() != after.columns() || before.rows() != after.rows()) {
    throw std::invalid_argument("the screens before and after differ in size");
  }
  std::string visibility;
  if (cursor_after.visible != cursor_before.visible) visibility = cursor_after.visible ? "\x1b[?25h" : "\x1b[?25l";

  FloorSearch search(before, after, cursor_before, pen_before, cursor_after, extras);
  std::string best = search.Run("", pen_before);
  if (extras.erase_display) {
    for (const Pen& pen : search.BlankColours(3)) {
      ScreenSnapshot cleared(after.columns(), after.rows());
      for (int row = 1; row <= after.rows(); ++row) {
        for (int column = 1; column <= after.columns(); ++column) {
          cleared.At(column, row).fore = pen.fore;
          cleared.At(column, row).back = pen.back;
        }
      }
      FloorSearch from_clear(cleared, after, cursor_before, pen_before, cursor_after, extras);
      KeepShorter(best, from_clear.Run(SgrString(pen_before, pen) + "\x1b[2J", pen));
    }
  }
  if (extras.scroll_region || extras.insert_delete_lines) {
    const std::vector<RegionMove> found = RegionMoves(before, after);
    // Each region as found, and reaching on to the screen's top or foot: rows beyond it that move with it, if they
    // come out right or cheaper to put right, spare a parameter or a second line operation.
    std::vector<RegionMove> moves;
    for (size_t i = 0; i < found.size() && i < 4; ++i) {
      for (const int first : {found[i].first, 1}) {
        for (const int last : {found[i].last, after.rows()}) {
          const RegionMove move{first, last, found[i].shift, found[i].gain};
          const bool known = std::any_of(moves.begin(), moves.end(), [&](const RegionMove& m) {
            return m.first == move.first && m.last == move.last && m.shift == move.shift;
          });
          if (!known) moves.push_back(move);
        }
      }
    }
    for (const RegionMove& move : moves) {
      // The rows that come in take the colours in force: those before, or those of the first cell coming in.
      const int incoming = move.shift > 0 ? move.last - move.shift + 1 : move.first;
      const Cell& first_in = after.At(1, incoming);
      std::vector<Pen> pens{pen_before};
      if (first_in.glyph == " ") pens.push_back({first_in.fore, first_in.back});
      for (const Pen& pen : pens) {
        if (pen.fore == kUnknownColor || pen.back == kUnknownColor) continue;
        const ScreenSnapshot moved = AfterRegionMove(before, move, pen);
        if (extras.scroll_region) {
          FloorSearch from_moved(moved, after, CursorLook{1, 1, cursor_before.visible}, pen, cursor_after, extras);
          KeepShorter(best, from_moved.Run(SgrString(pen_before, pen) + RegionMoveString(move, after.rows()), pen));
        }
        if (extras.insert_delete_lines) {
          const int column = cursor_before.column >= after.columns() ? after.columns() + 1 : cursor_before.column;
          int row = 1;
          const std::string lines = LineMoveString(move, after.rows(), column, cursor_before.row, extras.tabs, row);
          FloorSearch from_lines(moved, after, CursorLook{1, row, cursor_before.visible}, pen, cursor_after, extras);
          KeepShorter(best, from_lines.Run(SgrString(pen_before, pen) + lines, pen));
        }
      }
    }
  }
  return best + visibility;
}

uint64_t FloorBytes(const ScreenSnapshot& before, const ScreenSnapshot& after, const CursorLook& cursor_before,
                    const Pen& pen_before, const CursorLook& cursor_after, const TerminalExtras& extras) {
  return FloorString(before, after, cursor_before, pen_before, cursor_after, extras).size();
}

}  // namespace kit::bench
