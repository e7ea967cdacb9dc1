// Moving whole rows: when the wanted screen shows rows the terminal already shows, moved
// up or down (the editor's window scrolled, a line inserted or deleted), the terminal
// moves them itself with a scroll region or insert/delete line, and only what that
// brings in blank is drawn. The operations act on whole rows of the terminal, so a move
// is taken only where the rows agree all across: the window's frame and what lies
// beside it are the same on every row.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/system/byte_hash.h"
#include "platform/terminal/screen_renderer.h"

namespace platform::terminal {

namespace {

constexpr int kRowsMoveCost = 16;    // about what a move costs, at its cheapest
constexpr int kFewestMovedRows = 3;  // changed rows: one more than a typed character changes
constexpr int kWorthwhileShare = 4;  // a move must save a quarter of a redraw, by the guess
constexpr int kRunCost = 6;          // a cursor move and a pen, for each run of changed cells
constexpr int kRunGap = 4;           // unchanged cells that end a run
constexpr int kShortestRepeat = 3;
constexpr uint64_t kSampleMix = 0x100000001B3ull;

// count times one, or the counted form when that is shorter (or one is absent).
std::string Times(const std::string& one, const std::function<std::string(int)>& many, int count) {
  std::string repeated;
  for (int i = 0; i < count && !one.empty(); ++i) repeated += one;
  if (!many) return repeated;
  std::string counted = many(count);
  return repeated.empty() || counted.size() < repeated.size() ? counted : repeated;
}

// Never 0, which stands for a hash not worked out yet.
uint64_t RowHash(const TermCell* cells, int columns) {
  static_assert(sizeof(TermCell) == sizeof(uint64_t));  // its bits are its bytes
  const uint64_t hash = HashBytes(
      {reinterpret_cast<const char*>(cells), static_cast<size_t>(columns) * sizeof(TermCell)});
  return hash == 0 ? 1 : hash;
}

}  // namespace

bool ScreenRenderer::CanScrollRegion(bool up) const {
  if (!caps_.scroll_region) return false;
  return up ? !caps_.scroll_forward.empty() || caps_.scroll_forward_lines
            : !caps_.scroll_reverse.empty() || caps_.scroll_reverse_lines;
}

bool ScreenRenderer::CanInsertDeleteLines() const {
  return (!caps_.insert_line.empty() || caps_.insert_lines) &&
         (!caps_.delete_line.empty() || caps_.delete_lines);
}

bool ScreenRenderer::CanMoveRows(bool up) const {
  return CanScrollRegion(up) || CanInsertDeleteLines();
}

// A guess at the bytes that bring `have` to `want`: a byte a changed cell and a little
// for each run of them; a long run of one cell counts once where it can be repeated or
// erased.
int ScreenRenderer::RepairEstimate(const TermCell* want, const TermCell* have) const {
  int cost = 0;
  int gap = kRunGap;  // cells that need nothing since the last changed one
  int repeats = 0;    // changed cells in a row like the one before
  for (int column = 0; column < grid_columns_; ++column) {
    if (want[column] == have[column]) {
      ++gap;
      continue;
    }
    repeats = gap == 0 && want[column] == want[column - 1] ? repeats + 1 : 0;
    if (!RunShortens(want[column]) || repeats < kShortestRepeat) ++cost;
    if (gap >= kRunGap) cost += kRunCost;
    gap = 0;
  }
  return cost;
}

uint64_t ScreenRenderer::ShadowHash(int row) const {
  uint64_t& hash = shadow_hash_[row];
  if (hash == 0) hash = RowHash(shadow_.data() + row * grid_columns_, grid_columns_);
  return hash;
}

uint64_t ScreenRenderer::WantHash(int row) const {
  uint64_t& hash = want_hash_[row];
  if (hash == 0) hash = row_changed_[row] ? RowHash(WantRow(row), grid_columns_) : ShadowHash(row);
  return hash;
}

// The rows brought up to date show their wanted cells now.
void ScreenRenderer::KeepRowHashes() {
  for (int row = 0; row < screen_rows_; ++row) {
    if (row_changed_[row]) shadow_hash_[row] = want_hash_[row];
  }
}

// Whether some changed row may show what another row shows now, by a sample of their
// cells (rows that are equal agree in them): when none does (a paragraph reflowed, rows
// shifted along), no row is hashed.
bool ScreenRenderer::SomeRowMayMove() const {
  constexpr int kSamples = 8;
  std::array<int, kSamples> columns{};
  for (int k = 0; k < kSamples; ++k) columns[k] = k * (grid_columns_ - 1) / (kSamples - 1);
  auto sample_of = [&](const TermCell* cells) {
    uint64_t sample = 0;
    for (const int column : columns) sample = (sample ^ cells[column].Bits()) * kSampleMix;
    return sample;
  };
  const int rows = screen_rows_;
  std::array<uint64_t, ScreenImage::kRows> shown{};
  for (int row = 0; row < rows; ++row) shown[row] = sample_of(shadow_.data() + row * grid_columns_);
  for (int row = 0; row < rows; ++row) {
    if (!row_changed_[row]) continue;
    const uint64_t wanted = sample_of(WantRow(row));
    for (int other = 0; other < rows; ++other) {
      if (other != row && shown[other] == wanted) return true;
    }
  }
  return false;
}

// The move of rows that saves the most by the guess, if any. Rows whose bytes did not
// change show what they should, so only the others are looked at closely; and a move
// needs a changed row that shows what another row shows now.
std::optional<ScreenRenderer::RowsMove> ScreenRenderer::FindRowsMove() const {
  const int rows = screen_rows_;
  int changed = 0;
  for (int row = 0; row < rows; ++row) changed += row_changed_[row];
  if (changed < kFewestMovedRows || !(CanMoveRows(true) || CanMoveRows(false))) {
    return std::nullopt;
  }
  if (!SomeRowMayMove()) return std::nullopt;
  std::array<uint64_t, ScreenImage::kRows> want{}, have{};
  for (int row = 0; row < rows; ++row) have[row] = ShadowHash(row);
  // The shifts by which a changed row would show what another row shows now: only runs
  // of rows with one of them can save anything.
  std::array<bool, 2 * ScreenImage::kRows> shifts{};
  bool any = false;
  for (int row = 0; row < rows; ++row) {
    want[row] = WantHash(row);
    if (!row_changed_[row] || want[row] == have[row]) continue;
    for (int other = 0; other < rows; ++other) {
      if (want[row] != have[other]) continue;
      shifts[other - row + rows] = any = true;
    }
  }
  if (!any) return std::nullopt;

  static const Row kBlankRow{};
  std::array<int, ScreenImage::kRows> repair{}, from_blank{};
  int redraw = 0;
  for (int row = 0; row < rows; ++row) {
    repair[row] =
        row_changed_[row] ? RepairEstimate(WantRow(row), shadow_.data() + row * grid_columns_) : 0;
    from_blank[row] = -1;
    redraw += repair[row];
  }
  // Only the rows a move would bring in blank are looked at from blank.
  auto drawn_from_blank = [&](int row) {
    if (from_blank[row] < 0) {
      const TermCell* wanted =
          row_changed_[row] ? WantRow(row) : shadow_.data() + row * grid_columns_;
      from_blank[row] = RepairEstimate(wanted, kBlankRow.data());
    }
    return from_blank[row];
  };

  RowsMove best;
  int best_gain = 0;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (!shifts[shift + rows] || !CanMoveRows(shift > 0)) continue;
    const int count = std::abs(shift);
    // Row r would show what row r + shift shows now.
    auto matches = [&](int row) {
      const int from = row + shift;
      return from >= 0 && from < rows && want[row] == have[from];
    };
    for (int row = 0; row < rows;) {
      if (!matches(row)) {
        ++row;
        continue;
      }
      const int first = row;
      int gain = -kRowsMoveCost;
      bool useful = false;
      for (; row < rows && matches(row); ++row) {
        gain += repair[row];
        useful = useful || want[row] != have[row];
      }
      if (!useful) continue;
      const int last = row - 1;
      // The rows brought in blank are drawn from blank instead of from what they show.
      const int blank_first = shift > 0 ? last + 1 : first - count;
      for (int r = blank_first; r < blank_first + count; ++r) {
        gain -= drawn_from_blank(r) - repair[r];
      }
      if (gain > best_gain) {
        best_gain = gain;
        best = shift > 0 ? RowsMove{first, last + count, shift, redraw}
                         : RowsMove{first - count, last, shift, redraw};
      }
    }
  }
  // A small gain against a large redraw (a page turned, one row kept) is not worth
  // working out the update twice.
  if (best_gain <= 0 || best_gain * kWorthwhileShare < redraw) return std::nullopt;
  return best;
}

// Sends the shorter of the two ways and moves the rows of `shadow` the same way.
std::string ScreenRenderer::MoveRows(const RowsMove& move, Cells& shadow, Model& model) const {
  const bool up = move.shift > 0;
  const int count = std::abs(move.shift);
  std::string out;
  DefaultBackground(model, out);
  const TermCell blank;
  std::string best;
  Model best_model = model;
  if (CanScrollRegion(up)) best = ScrollRegion(move, best_model);
  if (CanInsertDeleteLines()) {
    Model lines_model = model;
    std::string lines = InsertDeleteLines(move, lines_model);
    if (best.empty() || lines.size() < best.size()) {
      best = std::move(lines);
      best_model = lines_model;
    }
  }
  out += best;
  model = best_model;

  auto row_at = [&](int row) { return shadow.begin() + row * grid_columns_; };
  if (up) {
    for (int row = move.top; row <= move.bottom - count; ++row) {
      std::copy(row_at(row + count), row_at(row + count + 1), row_at(row));
    }
    std::fill(row_at(move.bottom - count + 1), row_at(move.bottom + 1), blank);
  } else {
    for (int row = move.bottom; row >= move.top + count; --row) {
      std::copy(row_at(row - count), row_at(row - count + 1), row_at(row));
    }
    std::fill(row_at(move.top), row_at(move.top + count), blank);
  }
  return out;
}

// The rows brought in are blank in the pen's background where the terminal says so, and
// in the default one where it says not, though some take the pen's all the same: so the
// pen's background is made the default one first. Nearly always the cheaper blank too:
// what lies beside the window on the row is in the default colours.
void ScreenRenderer::DefaultBackground(Model& model, std::string& out) const {
  if (!model.pen_known || model.pen.background != -1 || model.pen.reverse) {
    // The pen with only its background put back, or the default pen when that is as
    // short (it often is, and what lies beside the window needs it next).
    Pen pen = model.pen_known ? model.pen : Pen{};
    pen.background = -1;
    pen.reverse = false;
    std::string change = SgrChange(model.pen, pen, model.pen_known);
    const std::string reset = SgrChange(model.pen, Pen{}, model.pen_known);
    if (reset.size() <= change.size()) {
      change = reset;
      pen = Pen{};
    }
    out += change;
    model.pen = pen;
    model.pen_known = true;
  }
}

// A scroll region around the rows, line feeds at its bottom (or reverse index at its
// top), and the whole screen as the region again. The cursor is not known after it.
std::string ScreenRenderer::ScrollRegion(const RowsMove& move, Model& model) const {
  const bool up = move.shift > 0;
  const int count = std::abs(move.shift);
  std::string out = caps_.scroll_region(move.top, move.bottom);
  out += caps_.move_to(up ? move.bottom : move.top, 0);
  out += up ? Times(caps_.scroll_forward, caps_.scroll_forward_lines, count)
            : Times(caps_.scroll_reverse, caps_.scroll_reverse_lines, count);
  out += caps_.scroll_region(0, terminal_rows_ - 1);
  model.row = -1;
  return out;
}

// Delete lines at one end of the rows and insert as many at the other: what lies below
// them ends up where it was (unless they reach the bottom of the terminal, where one of
// the two is enough). Both are sent from column 0.
std::string ScreenRenderer::InsertDeleteLines(const RowsMove& move, Model& model) const {
  static const Row kUnknownRow = [] {
    Row row;
    row.fill(TermCell{U' ', Pen{}, true});
    return row;
  }();
  const int count = std::abs(move.shift);
  std::string out;
  auto at = [&](int row, const std::string& bytes) {
    MoveTo(model, kUnknownRow.data(), row, 0, out);
    model.row = row;
    model.column = 0;
    out += bytes;
  };
  const bool to_bottom = move.bottom == terminal_rows_ - 1;
  const std::string remove = Times(caps_.delete_line, caps_.delete_lines, count);
  const std::string add = Times(caps_.insert_line, caps_.insert_lines, count);
  if (move.shift > 0) {
    at(move.top, remove);
    if (!to_bottom) at(move.bottom - count + 1, add);
  } else {
    if (!to_bottom) at(move.bottom - count + 1, remove);
    at(move.top, add);
  }
  return out;
}

}  // namespace platform::terminal
