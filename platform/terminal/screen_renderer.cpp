// The diffing renderer. The shadow is the renderer's model of the terminal: every byte
// it emits is applied to the shadow exactly as the terminal applies it, so the shadow
// equals the screen after each Render.
#include "platform/terminal/screen_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/pc/cp437.h"

namespace platform::terminal {

namespace {

constexpr uint8_t kCursorHidden = 0x20;
constexpr int kMaxBackspaces = 4;  // further left, a parameterised move is shorter
constexpr int kMaxRewrite = 8;     // rewriting cells as a move to the right
constexpr int kUnderlineCursor = 3, kBlockCursor = 1;  // blinking, as on the PC
constexpr int kTerminalsOwnCursor = 0;                 // whatever the user set up
// A run of one cell worth a try at erasing or repeating (in bytes of its glyphs), and one
// that is never shorter written cell by cell.
constexpr int kShortestRunBytes = 6;
constexpr int kLongRun = 12;

int GlyphBytes(char32_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

std::string Repeat(const std::string& s, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += s;
  return out;
}

// count times one, or the counted form where that is shorter or one is absent.
std::string ShortestOf(const std::string& one, const std::function<std::string(int)>& many,
                       int count) {
  std::string best;
  if (many) best = many(count);
  if (!one.empty() && (best.empty() || one.size() * count < best.size())) {
    best = Repeat(one, count);
  }
  return best;
}

std::string Csi(int n, char final) { return "\x1b[" + std::to_string(n) + final; }

}  // namespace

TerminalCaps AnsiCaps() {
  TerminalCaps caps;
  caps.move_to = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  };
  caps.move_to_column = [](int column) { return Csi(column + 1, 'G'); };
  caps.move_right = [](int n) { return n == 1 ? std::string("\x1b[C") : Csi(n, 'C'); };
  caps.move_left = [](int n) { return n == 1 ? std::string("\b") : Csi(n, 'D'); };
  caps.move_up = [](int n) { return n == 1 ? std::string("\x1b[A") : Csi(n, 'A'); };
  caps.move_down = [](int n) { return n == 1 ? std::string("\x1b[B") : Csi(n, 'B'); };
  caps.cursor_down = "\n";
  caps.insert_character = "\x1b[@";
  caps.insert_characters = [](int n) { return Csi(n, '@'); };
  caps.enter_insert_mode = "\x1b[4h";
  caps.exit_insert_mode = "\x1b[4l";
  caps.delete_character = "\x1b[P";
  caps.delete_characters = [](int n) { return Csi(n, 'P'); };
  caps.save_cursor =
      "\x1b"
      "7";
  caps.restore_cursor =
      "\x1b"
      "8";
  caps.clear_screen = "\x1b[H\x1b[2J";
  caps.hide_cursor = "\x1b[?25l";
  caps.show_cursor = "\x1b[?25h";
  caps.cursor_style = [](int style) { return Csi(style, ' ') + 'q'; };
  caps.scroll_region = [](int top, int bottom) {
    return "\x1b[" + std::to_string(top + 1) + ';' + std::to_string(bottom + 1) + 'r';
  };
  caps.scroll_forward = "\n";
  caps.scroll_reverse = "\x1bM";
  caps.scroll_forward_lines = [](int n) { return Csi(n, 'S'); };
  caps.scroll_reverse_lines = [](int n) { return Csi(n, 'T'); };
  caps.insert_line = "\x1b[L";
  caps.delete_line = "\x1b[M";
  caps.insert_lines = [](int n) { return Csi(n, 'L'); };
  caps.delete_lines = [](int n) { return Csi(n, 'M'); };
  caps.erase_characters = [](int n) { return n == 1 ? std::string("\x1b[X") : Csi(n, 'X'); };
  caps.repeat_last = [](int n) { return n == 1 ? std::string("\x1b[b") : Csi(n, 'b'); };
  caps.background_erase = true;
  caps.colours = 16;
  return caps;
}

std::string_view ScreenRenderer::SizeNotice(int columns) {
  static constexpr std::string_view kForms[] = {kSizeNotice, "Make the terminal at least 80 x 25",
                                                "Terminal: 80 x 25 or more",
                                                "Need 80 x 25 or more"};
  for (const std::string_view form : kForms) {
    if (static_cast<int>(form.size()) <= columns) return form;
  }
  return kForms[std::size(kForms) - 1];
}

ScreenRenderer::ScreenRenderer(TerminalCaps caps) : caps_(std::move(caps)) {
  // Every cell of the drawn grid, and the column just past it where a written last cell
  // leaves the cursor; counts up to the grid's size.
  constexpr int kRows = ScreenImage::kRows + 1, kCounts = kMoveStride;
  move_to_ =
      KeptMoves([to = caps_.move_to](int at) { return to(at / kMoveStride, at % kMoveStride); },
                kRows * kMoveStride);
  move_to_column_ = KeptMoves(caps_.move_to_column, kCounts);
  move_left_ = KeptMoves(caps_.move_left, kCounts);
  move_right_ = KeptMoves(caps_.move_right, kCounts);
  move_up_ = KeptMoves(caps_.move_up, kRows);
  move_down_ = KeptMoves(caps_.move_down, kRows);
  for (int count = 1; count <= kMaxShift; ++count) {
    insert_blanks_[count] = ShortestOf(caps_.insert_character, caps_.insert_characters, count);
    delete_cells_[count] = ShortestOf(caps_.delete_character, caps_.delete_characters, count);
  }
  LayOut();
}

void ScreenRenderer::Resize(int rows, int columns) {
  terminal_rows_ = std::max(1, rows);
  terminal_columns_ = std::max(1, columns);
  LayOut();
}

void ScreenRenderer::LayOut() {
  grid_columns_ = std::min(terminal_columns_, ScreenImage::kColumns);
  bool too_small = terminal_rows_ < ScreenImage::kRows || terminal_columns_ < ScreenImage::kColumns;
  if (too_small) {
    notice_row_ = terminal_rows_ > ScreenImage::kRows ? ScreenImage::kRows : terminal_rows_ - 1;
    screen_rows_ = std::min(ScreenImage::kRows, notice_row_);
    grid_rows_ = notice_row_ + 1;
  } else {
    notice_row_ = -1;
    screen_rows_ = grid_rows_ = ScreenImage::kRows;
  }
  shadow_.assign(static_cast<size_t>(grid_rows_ * grid_columns_), TermCell{});
  shadow_hash_.fill(0);
  needs_clear_ = true;
}

// Takes the image to show and notes the rows whose bytes changed since the last Render
// (all of them on a repaint or a change of mode); the others already show what they should.
void ScreenRenderer::TakeImage(const ScreenImage& image, bool repaint) {
  if (styles_mode_ != image.mode) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      CellStyle& style = styles_[attribute];
      style = StyleFor(static_cast<uint8_t>(attribute), image.mode, caps_.colours);
      if (style.pen.blink && !caps_.blink) {
        style.pen.blink = false;
        style.pen.reverse = !style.pen.reverse;
      }
      blank_pens_[attribute] = Look(TermCell{U' ', style.pen, false}).pen;
      blank_cells_[attribute] = TermCell{U' ', blank_pens_[attribute], false};
      pen_cells_[attribute] = TermCell{U' ', style.pen, false};
      glyphs_[attribute] = Cp437ToUnicode(static_cast<uint8_t>(attribute));
    }
    styles_mode_ = image.mode;
  }
  const bool all = repaint || !shown_valid_ || image.mode != shown_.mode ||
                   image.row_bytes != shown_.row_bytes || image.columns != shown_.columns;
  const size_t row_size = static_cast<size_t>(image.row_bytes);
  const uint32_t own_rows = image.own == nullptr ? 0 : image.own_rows & ScreenImage::kAllRows;
  const uint32_t any_own = own_rows | shown_own_rows_;
  for (int row = 0; row < grid_rows_; ++row) {
    const bool on_screen = row < screen_rows_;
    row_changed_[row] =
        all ||
        (on_screen && (std::memcmp(image.cells + row * row_size,
                                   shown_cells_.data() + row * row_size, row_size) != 0 ||
                       ((any_own & (1u << row)) != 0 && OwnRowDiffers(image, own_rows, row))));
  }
  KeepWantedRows(image, all, own_rows);
  std::memcpy(shown_cells_.data(), image.cells,
              static_cast<size_t>(ScreenImage::kRows * image.row_bytes));
  TakeOwnRows(image, own_rows);
  shown_ = image;
  shown_.cells = shown_cells_.data();
  shown_.own = shown_own_.data();
  shown_.own_rows = shown_own_rows_;
  shown_valid_ = true;
  want_hash_.fill(0);
}

inline TermCell ScreenRenderer::WantedCell(const uint8_t* cell) const {
  const uint8_t character = cell[0], attribute = cell[1];
  if (character == 0 || character == ' ' || styles_[attribute].invisible) {
    return blank_cells_[attribute];
  }
  TermCell wanted = pen_cells_[attribute];
  wanted.glyph = glyphs_[character];
  return wanted;
}

// A wanted row worked out in an earlier Render is brought up to date where its bytes
// changed: a typed key changes a few cells of a row. Rows with own characters are worked
// out anew when asked for, as is everything after a change of mode, size or repaint.
void ScreenRenderer::KeepWantedRows(const ScreenImage& image, bool all, uint32_t own_rows) {
  if (all) {
    want_ready_.fill(false);
    return;
  }
  const int columns = std::min(grid_columns_, image.columns);
  for (int row = 0; row < screen_rows_; ++row) {
    if (!row_changed_[row] || !want_ready_[row]) continue;
    if ((own_rows | shown_own_rows_) & (1u << row)) {
      want_ready_[row] = false;
      continue;
    }
    UpdateWantedRow(image.cells + row * image.row_bytes,
                    shown_cells_.data() + row * image.row_bytes, columns, want_[row]);
  }
}

// A wanted cell depends on the cell's two bytes alone: where the changed cells hold what
// their neighbours held (text moved along by one cell: a typed or deleted character, a
// sideways scroll), the wanted cells move along with them and only the new one is made.
void ScreenRenderer::UpdateWantedRow(const uint8_t* now, const uint8_t* was, int columns,
                                     Row& want) const {
  auto same = [&](int column) { return std::memcmp(now + 2 * column, was + 2 * column, 2) == 0; };
  int first = 0, last = columns - 1;
  constexpr int kStep = sizeof(uint64_t) / 2;  // four cells at a time from the left
  while (first + kStep <= columns && std::memcmp(now + 2 * first, was + 2 * first, 8) == 0) {
    first += kStep;
  }
  while (first < columns && same(first)) ++first;
  if (first == columns) return;
  while (last - kStep >= first &&
         std::memcmp(now + 2 * (last - kStep + 1), was + 2 * (last - kStep + 1), 8) == 0) {
    last -= kStep;
  }
  while (same(last)) --last;
  const size_t moved = static_cast<size_t>(last - first);
  if (moved > 0 && std::memcmp(now + 2 * first, was + 2 * (first + 1), 2 * moved) == 0) {
    std::memmove(want.data() + first, want.data() + first + 1, moved * sizeof(TermCell));
    want[last] = WantedCell(now + 2 * last);
    return;
  }
  if (moved > 0 && std::memcmp(now + 2 * (first + 1), was + 2 * first, 2 * moved) == 0) {
    std::memmove(want.data() + first + 1, want.data() + first, moved * sizeof(TermCell));
    want[first] = WantedCell(now + 2 * first);
    return;
  }
  for (int column = first; column <= last; ++column) {
    if (!same(column)) want[column] = WantedCell(now + 2 * column);
  }
}

// Keeps the own characters of the rows that may hold one, here or in the image; the other
// rows hold none on either side and stay as they are.
void ScreenRenderer::TakeOwnRows(const ScreenImage& image, uint32_t own_rows) {
  const uint32_t rows = own_rows | shown_own_rows_;
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    if ((rows & (1u << row)) == 0) continue;
    OwnCell* was = shown_own_.data() + row * ScreenImage::kColumns;
    if (own_rows & (1u << row)) {
      std::copy_n(image.own + row * ScreenImage::kColumns, ScreenImage::kColumns, was);
    } else {
      std::fill_n(was, ScreenImage::kColumns, OwnCell{});
    }
  }
  shown_own_rows_ = own_rows;
}

// Whether a row's own characters differ from those shown; a row that holds none, here and
// there, costs nothing, another one look at each cell.
bool ScreenRenderer::OwnRowDiffers(const ScreenImage& image, uint32_t own_rows, int row) const {
  if (((own_rows | shown_own_rows_) & (1u << row)) == 0) return false;
  const OwnCell* now =
      (own_rows & (1u << row)) == 0 ? nullptr : image.own + row * ScreenImage::kColumns;
  const OwnCell* was = shown_own_.data() + row * ScreenImage::kColumns;
  for (int column = 0; column < ScreenImage::kColumns; ++column) {
    const OwnCell cell = now == nullptr ? OwnCell{} : now[column];
    if (cell.character != was[column].character) return true;
    if (cell.character != 0 && !(cell == was[column])) return true;
  }
  return false;
}

const TermCell* ScreenRenderer::WantRow(int row) const {
  Row& want = want_[row];
  if (want_ready_[row]) return want.data();
  want_ready_[row] = true;
  want.fill(TermCell{});
  if (row < screen_rows_) {
    const uint8_t* cell = shown_.cells + row * shown_.row_bytes;
    for (int column = 0; column < std::min(grid_columns_, shown_.columns); ++column, cell += 2) {
      uint8_t own_attr = 0;
      if (const char32_t own = shown_.OwnCharacter(row, column, &own_attr); own != 0) {
        // A character beyond the code page, shown as itself in its own colours.
        const CellStyle& own_style = styles_[own_attr];
        want[column].glyph = own_style.invisible ? U' ' : own;
        want[column].pen = own_style.invisible ? blank_pens_[own_attr] : own_style.pen;
        continue;
      }
      want[column] = WantedCell(cell);
    }
  } else if (row == notice_row_) {
    const std::string_view notice = SizeNotice(grid_columns_);
    for (int column = 0; column < grid_columns_ && column < static_cast<int>(notice.size());
         ++column) {
      want[column].glyph = static_cast<unsigned char>(notice[column]);
      want[column].pen.reverse = true;
    }
  }
  return want.data();
}

// The changed rows are put aside while one order is tried, and back for the other.
// Each in its own place of kept_, which keeps its size from one Render to the next.
void ScreenRenderer::KeepChangedRows(const Cells& shadow) {
  kept_.resize(shadow.size());
  for (int row = 0; row < grid_rows_; ++row) {
    const size_t at = static_cast<size_t>(row * grid_columns_);
    if (row_changed_[row]) std::copy_n(shadow.data() + at, grid_columns_, kept_.data() + at);
  }
}

// Lazily: a row is put back when the other order comes to it and cannot take the plan
// kept from the first, which leaves the row as that plan leaves it in any case.
void ScreenRenderer::PutBackChangedRows() {
  for (int row = 0; row < grid_rows_; ++row) put_back_[row] = row_changed_[row];
}

void ScreenRenderer::PutBackRow(int row, Cells& shadow) const {
  const size_t at = static_cast<size_t>(row * grid_columns_);
  std::copy_n(kept_.data() + at, grid_columns_, shadow.data() + at);
  put_back_[row] = false;
}

bool ScreenRenderer::RowDiffers(const Cells& shadow, int row) const {
  if (!row_changed_[row]) return false;
  const TermCell* want = WantRow(row);
  return std::memcmp(want, shadow.data() + row * grid_columns_,
                     static_cast<size_t>(grid_columns_) * sizeof(TermCell)) != 0;
}

std::string ScreenRenderer::Render(const ScreenImage& image) {
  std::string out;
  const bool repaint = needs_clear_;
  if (needs_clear_) {
    out += SgrChange(Pen{}, Pen{}, false);
    out += caps_.clear_screen;
    std::fill(shadow_.begin(), shadow_.end(), TermCell{});
    model_ = Model{0, 0, Pen{}, true};
    needs_clear_ = false;
  }
  TakeImage(image, repaint);

  const bool in_view = (image.cursor_start & kCursorHidden) == 0 &&
                       image.cursor_row < screen_rows_ &&
                       image.cursor_column < std::min(grid_columns_, image.columns);
  const std::optional<RowsMove> move = repaint ? std::nullopt : FindRowsMove();
  if (!move) {
    Update(shadow_, model_, image, in_view, repaint, out);
  } else {
    // The rows moved and the rest brought up to date, against the rows redrawn where they
    // are: the move is a guess from a count of cells, the bytes decide unless the guess
    // at a redraw is far off.
    for (int row = move->top; row <= move->bottom; ++row) row_changed_[row] = true;
    moved_ = shadow_;
    Model moved_model = model_;
    std::string moved = MoveRows(*move, moved_, moved_model);
    Update(moved_, moved_model, image, in_view, false, moved);
    const bool try_redraw = static_cast<int>(moved.size()) * 2 >= move->redraw_estimate;
    std::string redrawn;
    if (try_redraw) Update(shadow_, model_, image, in_view, false, redrawn);
    if (!try_redraw || moved.size() < redrawn.size()) {
      shadow_.swap(moved_);
      model_ = moved_model;
      out += moved;
    } else {
      out += redrawn;
    }
  }
  KeepRowHashes();
  RenderCursor(image, in_view, out);
  return out;
}

std::string ScreenRenderer::Finish() const {
  std::string out = SgrChange(model_.pen, Pen{}, model_.pen_known);
  if (cursor_style_ >= 0) out += caps_.cursor_style(kTerminalsOwnCursor);
  if (cursor_visible_ == 0) out += caps_.show_cursor;
  return out;
}

// Brings every row of `shadow` to the wanted cells, the cursor's row in the order that
// costs least.
void ScreenRenderer::Update(Cells& shadow, Model& model, const ScreenImage& image, bool in_view,
                            bool repaint, std::string& out) {
  const int cursor_row = image.cursor_row, cursor_column = image.cursor_column;
  if (!in_view) {
    for (int row = 0; row < grid_rows_; ++row) RenderRow(row, shadow, model, out);
    return;
  }
  bool others = false;
  for (int row = 0; row < grid_rows_ && !others; ++row) {
    others = row != cursor_row && RowDiffers(shadow, row);
  }
  // Both orders are tried when the cursor's row and others change: a shift in the
  // cursor's row often has one end far from the cursor, best done on the way out.
  if (!repaint && others && !caps_.save_cursor.empty() && model.row >= 0 &&
      RowDiffers(shadow, cursor_row)) {
    // Either order leaves the rows the same: the second starts from the rows as they were.
    KeepChangedRows(shadow);
    Model away_model = model;
    // The cursor's row starts from the same cells and model in both: its unsplit plan is
    // made along with the split one.
    WholePlan& whole = whole_scratch_;
    for (KeptRowPlan& kept : kept_plans_) kept.kept = false;
    plan_keeping_ = PlanKeeping::kKeep;
    std::string& away = away_scratch_;
    away.clear();
    AwayFirst(shadow, away_model, cursor_row, cursor_column, whole, away);
    PutBackChangedRows();
    plan_keeping_ = PlanKeeping::kReuse;
    std::string& first = first_scratch_;
    first.clear();
    CursorRowFirst(shadow, model, cursor_row, cursor_column, others, first, &whole);
    plan_keeping_ = PlanKeeping::kOff;
    if (away.size() < first.size()) {
      model = away_model;
      out += away;
    } else {
      out += first;
    }
  } else {
    CursorRowFirst(shadow, model, cursor_row, cursor_column, others, out);
  }
}

// The cursor's row first: where a typed character lands, the cursor usually stands right
// behind it, so the other rows can be done between a save and a restore.
void ScreenRenderer::CursorRowFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column,
                                    bool others, std::string& out, const WholePlan* planned) const {
  if (planned == nullptr) {
    RenderRow(cursor_row, shadow, model, out);
  } else {
    out += planned->plan.bytes;
    model = planned->plan.after;
    std::copy_n(planned->row.begin(), grid_columns_, shadow.begin() + cursor_row * grid_columns_);
    put_back_[cursor_row] = false;
  }
  bool saved = others && !caps_.save_cursor.empty() && model.row == cursor_row &&
               model.column == cursor_column;
  Model at_save = model;
  if (saved) out += caps_.save_cursor;
  for (int row = 0; row < grid_rows_; ++row) {
    if (row != cursor_row && row_changed_[row]) RenderRow(row, shadow, model, out);
  }
  if (saved) {
    out += caps_.restore_cursor;
    model = at_save;
  } else {
    MoveTo(model, shadow.data() + cursor_row * grid_columns_, cursor_row, cursor_column, out);
    model.row = cursor_row;
    model.column = cursor_column;
  }
}

// Saves the cursor where it stands, does the far part of the cursor's row and the other
// rows, and comes back to do the rest of the cursor's row from there.
void ScreenRenderer::AwayFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column,
                               WholePlan& whole, std::string& out) const {
  const Model start = model;
  RowPlan& plan = away_plan_;
  BestPlan(cursor_row, shadow, start, true, plan, &whole);
  out += caps_.save_cursor;
  out += plan.far;
  model = plan.after_far;
  for (int row = 0; row < grid_rows_; ++row) {
    if (row != cursor_row && row_changed_[row]) RenderRow(row, shadow, model, out);
  }
  out += caps_.restore_cursor;
  out += plan.bytes;
  model = plan.after;
  MoveTo(model, shadow.data() + cursor_row * grid_columns_, cursor_row, cursor_column, out);
  model.row = cursor_row;
  model.column = cursor_column;
}

void ScreenRenderer::RenderCursor(const ScreenImage& image, bool in_view, std::string& out) {
  if (cursor_visible_ != static_cast<int>(in_view)) {
    out += in_view ? caps_.show_cursor : caps_.hide_cursor;
    cursor_visible_ = in_view;
  }
  if (!in_view || !caps_.cursor_style) return;
  // A shape that starts in the lower half of the character cell is an underline.
  int cell_lines = image.mode == 7 ? 14 : 8;
  int style = image.cursor_start * 2 >= cell_lines ? kUnderlineCursor : kBlockCursor;
  if (style != cursor_style_) {
    out += caps_.cursor_style(style);
    cursor_style_ = style;
  }
}

void ScreenRenderer::RenderRow(int row, Cells& shadow, Model& model, std::string& out) const {
  KeptRowPlan& kept = kept_plans_[row];
  if (put_back_[row]) {
    // A kept plan was made for a row that differed: it still does, as it was put back.
    // Not put back yet, the row shows what the kept plan leaves.
    if (plan_keeping_ == PlanKeeping::kReuse && kept.kept && kept.start == model) {
      put_back_[row] = false;
      out += kept.bytes;
      model = kept.after;
      return;
    }
    PutBackRow(row, shadow);
  }
  if (!RowDiffers(shadow, row)) return;  // most rows: nothing to send, the model stays
  RowPlan& plan = plan_scratch_;
  BestPlan(row, shadow, model, false, plan);
  if (plan_keeping_ == PlanKeeping::kKeep) {
    kept.kept = true;
    kept.start = model;
    kept.after = plan.after;
    kept.bytes = plan.bytes;
  }
  out += plan.bytes;
  model = plan.after;
}

// The shortest update of a row: rewriting the changed cells, or shifting them with
// insert and delete first; with `split`, a shift's delete at the far end may go first.
// Every part starts from `start`. The row in `shadow` is brought up to date.
void ScreenRenderer::BestPlan(int row, Cells& shadow, const Model& start, bool split, RowPlan& plan,
                              WholePlan* whole) const {
  plan.far.clear();
  plan.bytes.clear();
  plan.after_far = plan.after = start;
  if (whole != nullptr) {
    whole->plan = plan;
    std::copy_n(shadow.begin() + row * grid_columns_, grid_columns_, whole->row.begin());
  }
  if (!RowDiffers(shadow, row)) return;
  const TermCell* want = WantRow(row);
  auto begin = shadow.begin() + row * grid_columns_;
  // Scratch rows kept from one plan to the next: only their first grid_columns_ cells are
  // ever looked at, and those come from the shadow.
  Row& have = plan_have_;
  std::copy(begin, begin + grid_columns_, have.begin());
  int first = 0;
  while (have[first] == want[first]) ++first;
  int last = grid_columns_ - 1;
  while (have[last] == want[last]) --last;

  // The best plan's row goes straight to the shadow: `have` keeps the row as it was for
  // each trial, and the rewrite, tried last, may then work on it in place.
  auto keep_row = [&](const Row& cells) { std::copy_n(cells.begin(), grid_columns_, begin); };
  bool found = false, whole_found = false;
  Row& trial_row = plan_trial_;
  RowPlan& trial = trial_scratch_;
  auto try_shift = [&](int shift, std::pair<bool, bool> shifted, bool split_it) {
    trial_row = have;
    trial.far.clear();
    trial.bytes.clear();
    trial.after_far = trial.after = start;
    return ShiftPlan(row, want, trial_row, trial.after, first, last, shift, shifted, trial.bytes,
                     split_it ? &trial : nullptr);
  };
  for (int shift = 1; shift <= kMaxShift && shift < last - first + 1; ++shift) {
    const std::pair<bool, bool> shifted = ShiftedBy(want, have, first, last, shift);
    if (shifted == std::pair{false, false}) continue;
    // A shift that cannot come out shorter than the plans found is not worked out.
    if (found && (whole == nullptr || whole_found)) {
      const size_t least = ShiftLeastBytes(row, first, last, shift, shifted.first, start);
      if (least >= plan.far.size() + plan.bytes.size() &&
          (whole == nullptr || least >= whole->plan.bytes.size())) {
        continue;
      }
    }
    bool planned = try_shift(shift, shifted, split);
    // A shift that was not split is the same plan unsplit.
    const bool same_unsplit = planned && trial.far.empty();
    if (whole != nullptr && same_unsplit &&
        (!whole_found || trial.bytes.size() < whole->plan.bytes.size())) {
      whole->plan = trial;
      whole->row = trial_row;
      whole_found = true;
    }
    // A split shift unsplit: its far part, the move from there to where its later part
    // goes on, and the rest of that part, which is the same from there.
    const size_t unsplit_size =
        trial.far.size() + trial.unsplit_move.size() + trial.bytes.size() - trial.split_move_bytes;
    if (whole != nullptr && planned && !same_unsplit &&
        (!whole_found || unsplit_size < whole->plan.bytes.size())) {
      whole->plan.far.clear();
      whole->plan.bytes = trial.far;
      whole->plan.bytes += trial.unsplit_move;
      whole->plan.bytes.append(trial.bytes, trial.split_move_bytes);
      whole->plan.after_far = start;
      whole->plan.after = trial.after;
      whole->row = trial_row;
      whole_found = true;
    }
    if (planned &&
        (!found || trial.far.size() + trial.bytes.size() < plan.far.size() + plan.bytes.size())) {
      std::swap(plan, trial);
      keep_row(trial_row);
      found = true;
    }
  }
  // Rewriting costs at least a byte a changed cell, a run of one cell erased or repeated
  // a few: often no match for a shift.
  // The count is only weighed against the plans found: past the longest, it is enough.
  size_t enough = 0;
  if (found) enough = plan.far.size() + plan.bytes.size();
  if (whole != nullptr && whole_found) enough = std::max(enough, whole->plan.bytes.size());
  size_t changed = 0;
  for (int column = first, run = 0; column <= last && changed < enough; ++column) {
    if (have[column] == want[column]) {
      run = 0;
      continue;
    }
    run = run > 0 && want[column] == want[column - 1] ? run + 1 : 1;
    changed += !RunShortens(want[column]) || run <= kShortestRunBytes;
  }
  const bool plain_for_plan = !found || changed < plan.far.size() + plan.bytes.size();
  const bool plain_for_whole =
      whole != nullptr && (!whole_found || changed < whole->plan.bytes.size());
  if (plain_for_plan || plain_for_whole) {
    Model plain_after = start;
    std::string& plain = plain_scratch_;
    plain.clear();
    PlainPlan(row, want, have, plain_after, first, last, plain);
    if (plain_for_whole && (!whole_found || plain.size() <= whole->plan.bytes.size())) {
      whole->plan.far.clear();
      whole->plan.bytes = plain;
      whole->plan.after_far = start;
      whole->plan.after = plain_after;
      whole->row = have;
    }
    if (plain_for_plan && (!found || plain.size() <= plan.far.size() + plan.bytes.size())) {
      plan.far.clear();
      plan.bytes = plain;
      plan.after_far = start;
      plan.after = plain_after;
      keep_row(have);
    }
  }
}

void ScreenRenderer::PlainPlan(int row, const TermCell* want, Row& have, Model& model, int from,
                               int to, std::string& out) const {
  for (int column = from; column <= to; ++column) {
    if (have[column] == want[column]) continue;
    int end = column;
    const bool runs = RunShortens(want[column]);
    while (runs && end < to && want[end + 1] == want[column]) ++end;
    if ((end - column + 1) * GlyphBytes(want[column].glyph) >= kShortestRunBytes) {
      WriteRun(row, want, have, model, column, end, to, out);
      column = end;
    } else {
      WriteCell(row, column, want[column], have, model, out);
    }
  }
}

// A run of one wanted cell, first..last: written cell by cell, or the first and then
// repeated, or (blanks) erased; whichever is shortest with the move on to the next
// changed cell up to `to`, since an erase leaves the cursor where it was. A long run is
// never shorter cell by cell where one of the others can be had.
void ScreenRenderer::WriteRun(int row, const TermCell* want, Row& have, Model& model, int first,
                              int last, int to, std::string& out) const {
  Row after = have;
  std::copy(want + first, want + last + 1, after.begin() + first);
  int next = last + 1;
  while (next <= to && after[next] == want[next]) ++next;
  auto cost = [&](const std::string& bytes, const Model& m) {
    return bytes.size() + (next <= to ? PlanMove(m, after.data(), row, next).size : 0);
  };
  std::string best;
  Model best_model = model;
  size_t best_cost = SIZE_MAX;
  // Both write the run's cells as `after` has them, so they work on it.
  auto consider = [&](bool (ScreenRenderer::*way)(int, const TermCell*, Row&, Model&, int, int,
                                                  std::string&) const) {
    Model trial_model = model;
    std::string trial;
    if (!(this->*way)(row, want, after, trial_model, first, last, trial)) return;
    const size_t trial_cost = cost(trial, trial_model);
    if (trial_cost < best_cost) {
      best = std::move(trial);
      best_model = trial_model;
      best_cost = trial_cost;
    }
  };
  consider(&ScreenRenderer::RepeatRun);
  consider(&ScreenRenderer::EraseRun);
  if (best_cost == SIZE_MAX || last - first + 1 < kLongRun) {
    std::string cells;
    Model cells_model = model;
    for (int column = first; column <= last; ++column) {
      if (!(have[column] == want[column]))
        WriteCell(row, column, want[column], have, cells_model, cells);
    }
    if (cost(cells, cells_model) <= best_cost) {
      best = std::move(cells);
      best_model = cells_model;
    }
  }
  have = after;
  model = best_model;
  out += best;
}

bool ScreenRenderer::RunShortens(const TermCell& cell) const {
  return (caps_.repeat_last && Repeatable(cell.glyph)) ||
         (caps_.erase_characters && PlainBlank(cell));
}

// The first cell of the run written, then repeated up to the last. Only a printable
// ASCII glyph is repeated: some terminals that claim the repeat carry it out after
// nothing else (and draw nothing), others differ in what they repeat after a wide or
// combined glyph, so runs of other glyphs are written as they are.
bool ScreenRenderer::RepeatRun(int row, const TermCell* want, Row& have, Model& model, int first,
                               int last, std::string& out) const {
  const bool last_cell = row == terminal_rows_ - 1 && last == terminal_columns_ - 1;
  if (!caps_.repeat_last || (last_cell && !caps_.last_cell_safe)) return false;
  if (!Repeatable(want[first].glyph)) return false;
  WriteCell(row, first, want[first], have, model, out);
  out += caps_.repeat_last(last - first);
  model.column = last + 1;
  if (model.column >= terminal_columns_) model.row = -1;  // waiting to wrap
  return true;
}

// A run of blanks erased; the cursor stays at its first cell. Erased cells take the pen's
// background where the terminal says so, else the default one; where it says not, the
// pen's background is made the default one first, since some terminals take it anyway.
bool ScreenRenderer::EraseRun(int row, const TermCell* want, Row& have, Model& model, int first,
                              int last, std::string& out) const {
  const TermCell& blank = want[first];
  if (!caps_.erase_characters || !PlainBlank(blank)) return false;
  if (!caps_.background_erase && blank.pen.background != -1) return false;
  MoveTo(model, have.data(), row, first, out);
  model.row = row;
  model.column = first;
  Pen pen = model.pen_known ? model.pen : Pen{};
  pen.background = blank.pen.background;
  pen.reverse = false;
  out += PenChange(model.pen, pen, model.pen_known);
  model.pen = pen;
  model.pen_known = true;
  out += caps_.erase_characters(last - first + 1);
  std::fill(have.begin() + first, have.begin() + last + 1, blank);
  return true;
}

// A shift of cells first..last by `shift` cells, right (new cells at the left end) or
// left (new cells at the right end). Insert and delete act up to the terminal's right
// margin, so each is paired with its opposite at the other end of the range: what lies
// beyond it, inside our grid or outside it, ends up where it was. With `split`, the
// delete of a right shift goes to split->far and the rest starts again from `model`.
// Whether cells first..last are the present ones moved by `shift`: to the right (first)
// or to the left (second).
std::pair<bool, bool> ScreenRenderer::ShiftedBy(const TermCell* want, const Row& have, int first,
                                                int last, int shift) {
  // Cells compare as their bytes; the end cells first, where most shifts already fail.
  const size_t bytes = static_cast<size_t>(last - shift - first + 1) * sizeof(TermCell);
  auto moved = [&](const TermCell* to, const TermCell* from) {
    return to[0] == from[0] && to[last - shift - first] == from[last - shift - first] &&
           std::memcmp(to, from, bytes) == 0;
  };
  return {moved(want + first + shift, have.data() + first),
          moved(want + first, have.data() + first + shift)};
}

bool ScreenRenderer::ShiftPlan(int row, const TermCell* want, Row& have, Model& model, int first,
                               int last, int shift, std::pair<bool, bool> shifted, std::string& out,
                               RowPlan* split) const {
  const auto [right, left] = shifted;
  if (!right && !left) return false;
  bool can_delete = !caps_.delete_character.empty() || caps_.delete_characters;
  bool can_insert = !caps_.insert_character.empty() || caps_.insert_characters ||
                    !caps_.enter_insert_mode.empty();
  bool at_margin = last == terminal_columns_ - 1;  // nothing beyond needs keeping
  // Cells pulled in at the right end by a delete: outside our grid the terminal is blank.
  TermCell pulled_in;
  pulled_in.unknown = terminal_columns_ == grid_columns_;

  auto delete_at = [&](int column, std::string& bytes) {
    MoveTo(model, have.data(), row, column, bytes);
    model.row = row;
    model.column = column;
    bytes += DeleteCells(shift);
    auto end = have.begin() + grid_columns_;
    std::copy(have.begin() + column + shift, end, have.begin() + column);
    std::fill(end - shift, end, pulled_in);
  };
  // Inserts and writes the wanted cells column..column+shift-1.
  auto insert_at = [&](int column) {
    MoveTo(model, have.data(), row, column, out);
    model.row = row;
    model.column = column;
    bool insert_mode = caps_.insert_character.empty() && !caps_.insert_characters;
    if (!insert_mode) {
      out += InsertBlanks(shift);
      TermCell blank;
      blank.unknown = true;
      auto end = have.begin() + grid_columns_;
      std::copy_backward(have.begin() + column, end - shift, end);
      std::fill(have.begin() + column, have.begin() + column + shift, blank);
      for (int i = 0; i < shift; ++i) {
        WriteCell(row, column + i, want[column + i], have, model, out);
      }
      return;
    }
    out += caps_.enter_insert_mode;
    for (int i = 0; i < shift; ++i) {
      auto at = have.begin() + column + i, end = have.begin() + grid_columns_;
      std::copy_backward(at, end - 1, end);
      *at = TermCell{U' ', Pen{}, true};
      WriteCell(row, column + i, want[column + i], have, model, out);
    }
    out += caps_.exit_insert_mode;
  };

  if (right) {
    if ((!at_margin && !can_delete) || !can_insert) return false;
    if (!at_margin && split != nullptr) {
      const Model start = model;
      delete_at(last - shift + 1, split->far);
      split->after_far = model;
      model = start;
      // What the same shift unsplit sends in place of the move below.
      split->unsplit_move.clear();
      MoveTo(split->after_far, have.data(), row, first, split->unsplit_move);
      split->split_move_bytes = PlanMove(model, have.data(), row, first).size;
    } else if (!at_margin) {
      delete_at(last - shift + 1, out);
    }
    insert_at(first);
  } else {
    if (!can_delete || (!at_margin && !can_insert)) return false;
    delete_at(first, out);
    if (!at_margin) insert_at(last - shift + 1);
  }
  // The cells moved are the wanted ones and those inserted were written: only a delete at
  // the margin leaves cells to write, those it pulled in.
  if (!right && at_margin) PlainPlan(row, want, have, model, last - shift + 1, last, out);
  return true;
}

// The fewest bytes ShiftPlan sends for a shift, split or not: its deletes and inserts, a
// byte for each cell it writes and for each move to a place the cursor is not at.
size_t ScreenRenderer::ShiftLeastBytes(int row, int first, int last, int shift, bool right,
                                       const Model& start) const {
  const bool at_margin = last == terminal_columns_ - 1;
  auto away = [&](int column) {
    return static_cast<size_t>(start.row != row || start.column != column);
  };
  // Right: the delete at the far end (each part of a split starts from `start`; unsplit,
  // the cursor goes back from there), then the insert at `first`. Left: the delete at
  // `first`, then the insert further on.
  size_t bytes = away(first);
  if (right && !at_margin) bytes += away(last - shift + 1);
  if (!right && !at_margin) bytes += 1;
  if (!right || !at_margin) bytes += DeleteCells(shift).size();
  if (right || !at_margin) {
    const bool insert_mode = caps_.insert_character.empty() && !caps_.insert_characters;
    bytes += insert_mode ? caps_.enter_insert_mode.size() + caps_.exit_insert_mode.size()
                         : InsertBlanks(shift).size();
    // A cell in the terminal's last cell may be left unwritten.
    if (caps_.last_cell_safe || row != terminal_rows_ - 1) bytes += static_cast<size_t>(shift);
  }
  return bytes;
}

const std::string& ScreenRenderer::InsertBlanks(int count) const { return insert_blanks_[count]; }

const std::string& ScreenRenderer::DeleteCells(int count) const { return delete_cells_[count]; }

const std::string& ScreenRenderer::PenChange(const Pen& from, const Pen& to, bool known) const {
  auto bits = [](const Pen& pen) {
    const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(Pen)>>(pen);
    uint64_t packed = 0;
    for (const uint8_t byte : bytes) packed = packed << 8 | byte;
    return packed;
  };
  static_assert(sizeof(Pen) <= 3);
  // Where the pen is not known, the change does not depend on it.
  const uint64_t key =
      1ull << 49 | static_cast<uint64_t>(known) << 48 | (known ? bits(from) : 0) << 24 | bits(to);
  KeptPenChange& kept = pen_changes_[(key * 0x9E3779B97F4A7C15ull) >> 58];
  static_assert(kKeptPenChanges == 64);
  if (kept.key != key) {
    kept.key = key;
    kept.bytes = SgrChange(from, to, known);
  }
  return kept.bytes;
}

ScreenRenderer::MovePlan ScreenRenderer::PlanMove(const Model& model, const TermCell* have, int row,
                                                  int column) const {
  MovePlan best;
  if (model.row == row && model.column == column) return best;
  best.first = row < ScreenImage::kRows + 1 && column < kMoveStride
                   ? &move_to_(row * kMoveStride + column)
                   : &(move_to_other_ = caps_.move_to(row, column));
  best.size = best.first->size();
  if (model.row < 0) return best;
  if (model.row == row) {
    KeepRowMove(best, nullptr, model, have, column);
    return best;
  }
  // Up or down in the cursor's column first, then along the row.
  const int rows = row - model.row;
  const std::string* vertical = nullptr;
  if (rows == 1 && !caps_.cursor_down.empty()) {
    vertical = &caps_.cursor_down;
  } else if (rows > 0 && move_down_) {
    vertical = &move_down_(rows);
  } else if (rows < 0 && move_up_) {
    vertical = &move_up_(-rows);
  }
  if (vertical == nullptr || vertical->empty() || vertical->size() >= best.size) return best;
  Model moved = model;
  moved.row = row;
  KeepRowMove(best, vertical, moved, have, column);
  return best;
}

// Keeps `prefix` and the shortest move along the cursor's row to `column` in best, when
// that is shorter.
void ScreenRenderer::KeepRowMove(MovePlan& best, const std::string* prefix, const Model& model,
                                 const TermCell* have, int column) const {
  static const std::string kReturn = "\r";
  const int from = model.column;
  const size_t base = prefix == nullptr ? 0 : prefix->size();
  auto shorter = [&](size_t size) {
    if (base + size >= best.size) return false;
    best = MovePlan{prefix};
    best.size = base + size;
    return true;
  };
  auto keep = [&](const std::string& move) {
    if (shorter(move.size())) best.along = &move;
  };
  if (column == from) {
    shorter(0);
    return;
  }
  if (column == 0) keep(kReturn);
  if (move_to_column_) keep(move_to_column_(column));
  if (column < from) {
    if (from - column <= kMaxBackspaces && shorter(static_cast<size_t>(from - column))) {
      best.backspaces = from - column;
    }
    if (move_left_) keep(move_left_(from - column));
    return;
  }
  if (move_right_) keep(move_right_(column - from));
  // Sending the cells in between again moves as well, when they are in the pen at hand.
  if (column - from <= kMaxRewrite && model.pen_known) {
    size_t size = 0;
    for (int i = from; i < column; ++i) {
      if (have[i].unknown || !(Look(TermCell{have[i].glyph, model.pen, false}) == have[i])) return;
      size += static_cast<size_t>(GlyphBytes(have[i].glyph));
    }
    if (shorter(size)) {
      best.rewrite = have + from;
      best.rewrite_count = column - from;
    }
  }
}

void ScreenRenderer::AppendMove(const MovePlan& move, std::string& out) {
  if (move.first != nullptr) out += *move.first;
  if (move.along != nullptr) out += *move.along;
  out.append(static_cast<size_t>(move.backspaces), '\b');
  for (int i = 0; i < move.rewrite_count; ++i) AppendUtf8(out, move.rewrite[i].glyph);
}

void ScreenRenderer::WriteCell(int row, int column, const TermCell& cell, Row& have, Model& model,
                               std::string& out) const {
  have[column] = cell;
  bool last_cell = row == terminal_rows_ - 1 && column == terminal_columns_ - 1;
  if (last_cell && !caps_.last_cell_safe) return;  // it would scroll the screen
  // Most cells follow the one before in its pen: those cost a byte and nothing else.
  if (model.row != row || model.column != column) MoveTo(model, have.data(), row, column, out);
  // A blank needs only its background: the foreground may stay as it is.
  Pen pen = cell.pen;
  if (PlainBlank(cell) && model.pen_known && !model.pen.underline && !model.pen.reverse) {
    pen = model.pen;
    pen.background = cell.pen.background;
  }
  if (!model.pen_known || !(model.pen == pen)) {
    out += PenChange(model.pen, pen, model.pen_known);
    model.pen = pen;
    model.pen_known = true;
  }
  if (cell.glyph < 0x80) {
    out += static_cast<char>(cell.glyph);
  } else {
    AppendUtf8(out, cell.glyph);
  }
  model.row = row;
  model.column = column + 1;
  // At the right margin the cursor waits to wrap: where it is next is not certain.
  if (model.column >= terminal_columns_) model.row = -1;
}

}  // namespace platform::terminal
