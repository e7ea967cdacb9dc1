// Brings a terminal from what it shows to a new screen image with as few bytes as it
// can: a shadow of the terminal's cells, only changed cells sent, the cheapest cursor
// moves, rows moved up or down by scrolling them, insert/delete-character for a row
// whose tail shifted by a few cells, and erase or repeat for runs of one cell. A cell's
// own character (the overlay plane) is drawn in place of its code page glyph.
// Pure: it returns the bytes, the backend writes them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/pc/backend.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/kept_moves.h"

namespace platform::terminal {

// The terminal's control strings. Functions may be empty where the terminal lacks the
// capability; only move_to and clear_screen are required.
struct TerminalCaps {
  std::function<std::string(int row, int column)> move_to;  // 0-based
  std::function<std::string(int column)> move_to_column;
  std::function<std::string(int count)> move_right;
  std::function<std::string(int count)> move_left;
  std::function<std::string(int count)> move_up;
  std::function<std::string(int count)> move_down;
  std::string cursor_down;       // one row down in the same column ("\n": output is not processed)
  std::string insert_character;  // one blank at the cursor
  std::function<std::string(int count)> insert_characters;
  std::string enter_insert_mode, exit_insert_mode;
  std::string delete_character;
  std::function<std::string(int count)> delete_characters;
  // Save and restore the cursor position and the pen (DECSC / DECRC); "" when absent.
  std::string save_cursor, restore_cursor;
  std::string clear_screen;  // clears to the default pen, cursor home
  std::string hide_cursor, show_cursor;
  std::function<std::string(int style)> cursor_style;  // DECSCUSR; 0 own, 1 block, 3 underline
  // Whole rows. After scroll_region (0-based, inclusive) the cursor is not known: most
  // terminals home it. A line feed at the region's bottom and a reverse index at its
  // top bring in a blank row; their counted forms are sent from the same places.
  std::function<std::string(int top, int bottom)> scroll_region;
  std::string scroll_forward, scroll_reverse;
  std::function<std::string(int count)> scroll_forward_lines, scroll_reverse_lines;
  // At the cursor's row, from column 0: some terminals put the cursor there.
  std::string insert_line, delete_line;
  std::function<std::string(int count)> insert_lines, delete_lines;
  // Blanks count cells from the cursor on; the cursor stays.
  std::function<std::string(int count)> erase_characters;
  // The glyph just written, count more times.
  std::function<std::string(int count)> repeat_last;
  // Blanks made by erasing, inserting and scrolling are in the current background
  // colour; without it in the default colours.
  bool background_erase = false;
  // Writing the bottom-right cell does not scroll the screen.
  bool last_cell_safe = true;
  int colours = 16;
  // The terminal blinks text; where it cannot, blinking cells are drawn reversed, so
  // that what blinks on the PC (the calendar's today) still stands out.
  bool blink = true;
};

// The glyphs that a repeat may follow: printable ASCII, the one case every terminal
// that has the repeat carries out alike.
constexpr bool Repeatable(char32_t glyph) { return glyph >= 0x20 && glyph < 0x7F; }

// An ANSI/xterm terminal with 16 colours, for a terminal without a description.
TerminalCaps AnsiCaps();

// One terminal cell as the renderer tracks it. Its eight bytes are its value: cells are
// compared (and rows hashed) as whole words, the commonest work of an update.
struct TermCell {
  char32_t glyph = U' ';
  Pen pen;
  bool unknown = false;  // content not known (never equal to a wanted cell)
  uint64_t Bits() const { return std::bit_cast<uint64_t>(*this); }
  bool operator==(const TermCell& other) const { return Bits() == other.Bits(); }
};
static_assert(sizeof(TermCell) == 8 && std::has_unique_object_representations_v<TermCell>);

// How a cell looks: a blank shows only its background unless it is underlined or in
// reverse, so blanks are kept in one form whatever foreground they were written in.
constexpr bool PlainBlank(const TermCell& cell) {
  return cell.glyph == U' ' && !cell.pen.underline && !cell.pen.reverse;
}
constexpr TermCell Look(TermCell cell) {
  if (PlainBlank(cell)) {
    Pen blank;
    blank.background = cell.pen.background;
    cell.pen = blank;
  }
  return cell;
}

class ScreenRenderer {
 public:
  static constexpr int kMaxShift = 8;  // longest shift done by insert/delete-character
  static constexpr const char* kSizeNotice = "Please make the terminal at least 80 x 25";
  // The size request in the longest form that fits a terminal this wide (shorter forms
  // keep the numbers; from 20 columns on one always fits whole).
  static std::string_view SizeNotice(int columns);

  explicit ScreenRenderer(TerminalCaps caps);

  // The terminal's size; everything is drawn anew on the next Render.
  void Resize(int rows, int columns);
  // The next Render clears the terminal and draws everything, the cursor's shape and
  // visibility too (the terminal was given back in between).
  void Invalidate() {
    needs_clear_ = true;
    cursor_visible_ = cursor_style_ = -1;
  }

  // The bytes that make the terminal show the image.
  std::string Render(const ScreenImage& image);
  // The bytes that put back what Render changed besides the cells, for the end: the
  // default pen, and the cursor shown and in the terminal's own shape (the default one
  // of the user's settings, not a shape of ours).
  std::string Finish() const;

  // What the renderer believes the terminal shows (rows x columns of the visible part).
  const std::vector<TermCell>& Shadow() const { return shadow_; }
  int GridRows() const { return grid_rows_; }
  int GridColumns() const { return grid_columns_; }

 private:
  struct Model {  // the terminal's cursor and pen; row -1 when the cursor is not known
    int row = -1, column = -1;
    Pen pen;
    bool pen_known = false;
    bool operator==(const Model&) const = default;
  };
  using Row = std::array<TermCell, ScreenImage::kColumns>;  // grid_columns_ of them used
  using Cells = std::vector<TermCell>;
  // A row's update. Split around a trip to other rows, `far` is sent first (from the
  // model at the save point) and `bytes` after the cursor came back; else `far` is "".
  struct RowPlan {
    std::string far, bytes;
    Model after_far, after;
    // Split: the move that the plan unsplit makes in place of the first split_move_bytes
    // of `bytes` (the rest is the same, from the same cursor and pen).
    std::string unsplit_move;
    size_t split_move_bytes = 0;
  };
  // A row's unsplit plan and the cells it leaves, made along with its split one.
  struct WholePlan {
    RowPlan plan;
    Row row;
  };
  // Rows top..bottom of the terminal moved up by shift rows (> 0) or down by -shift;
  // and a guess at the bytes of bringing the changed rows up to date where they are.
  struct RowsMove {
    int top = 0, bottom = 0, shift = 0;
    int redraw_estimate = 0;
  };

  void LayOut();
  void TakeImage(const ScreenImage& image, bool repaint);
  bool RowDiffers(const Cells& shadow, int row) const;
  bool OwnRowDiffers(const ScreenImage& image, uint32_t own_rows, int row) const;
  void TakeOwnRows(const ScreenImage& image, uint32_t own_rows);
  void KeepWantedRows(const ScreenImage& image, bool all, uint32_t own_rows);
  TermCell WantedCell(const uint8_t* cell) const;  // a cell of the emulated screen
  void UpdateWantedRow(const uint8_t* now, const uint8_t* was, int columns, Row& want) const;
  void Update(Cells& shadow, Model& model, const ScreenImage& image, bool in_view, bool repaint,
              std::string& out);
  void KeepChangedRows(const Cells& shadow);
  void PutBackChangedRows();
  void PutBackRow(int row, Cells& shadow) const;
  static std::pair<bool, bool> ShiftedBy(const TermCell* want, const Row& have, int first, int last,
                                         int shift);
  // With `planned`, the cursor's row takes that plan (made from the same cells and model).
  void CursorRowFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column, bool others,
                      std::string& out, const WholePlan* planned = nullptr) const;
  // Leaves the cursor row's unsplit plan in `whole`.
  void AwayFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column, WholePlan& whole,
                 std::string& out) const;
  void RenderRow(int row, Cells& shadow, Model& model, std::string& out) const;
  // With `whole`, the best unsplit plan is made there as well, from the same trials.
  void BestPlan(int row, Cells& shadow, const Model& start, bool split, RowPlan& plan,
                WholePlan* whole = nullptr) const;
  void PlainPlan(int row, const TermCell* want, Row& have, Model& model, int from, int to,
                 std::string& out) const;
  // `shifted` is ShiftedBy's answer for these cells and shift.
  bool ShiftPlan(int row, const TermCell* want, Row& have, Model& model, int first, int last,
                 int shift, std::pair<bool, bool> shifted, std::string& out,
                 RowPlan* split = nullptr) const;
  // The shortest cursor move, worked out by its length and put together only when sent.
  struct MovePlan {
    const std::string* first = nullptr;  // a whole move, or the vertical part of one
    const std::string* along = nullptr;  // then a move along the row
    int backspaces = 0;                  // or this many backspaces
    const TermCell* rewrite = nullptr;   // or these cells sent again
    int rewrite_count = 0;
    size_t size = 0;
  };
  MovePlan PlanMove(const Model& model, const TermCell* have, int row, int column) const;
  void KeepRowMove(MovePlan& best, const std::string* prefix, const Model& model,
                   const TermCell* have, int column) const;
  static void AppendMove(const MovePlan& move, std::string& out);
  void MoveTo(const Model& model, const TermCell* have, int row, int column,
              std::string& out) const {
    AppendMove(PlanMove(model, have, row, column), out);
  }
  // SgrChange, kept for the pens met lately: a typed key's update weighs the same few.
  const std::string& PenChange(const Pen& from, const Pen& to, bool known) const;
  void WriteCell(int row, int column, const TermCell& cell, Row& have, Model& model,
                 std::string& out) const;
  void WriteRun(int row, const TermCell* want, Row& have, Model& model, int first, int last, int to,
                std::string& out) const;
  bool EraseRun(int row, const TermCell* want, Row& have, Model& model, int first, int last,
                std::string& out) const;
  bool RepeatRun(int row, const TermCell* want, Row& have, Model& model, int first, int last,
                 std::string& out) const;
  // Whether a run of the cell can be sent shorter than cell by cell (repeated or erased).
  bool RunShortens(const TermCell& cell) const;
  // Moving rows (screen_renderer_rows.cpp).
  bool CanMoveRows(bool up) const;
  bool CanScrollRegion(bool up) const;
  bool CanInsertDeleteLines() const;
  std::optional<RowsMove> FindRowsMove() const;
  bool SomeRowMayMove() const;
  uint64_t ShadowHash(int row) const;
  uint64_t WantHash(int row) const;
  void KeepRowHashes();
  int RepairEstimate(const TermCell* want, const TermCell* have) const;
  std::string MoveRows(const RowsMove& move, Cells& shadow, Model& model) const;
  std::string ScrollRegion(const RowsMove& move, Model& model) const;
  std::string InsertDeleteLines(const RowsMove& move, Model& model) const;
  void DefaultBackground(Model& model, std::string& out) const;
  const std::string& InsertBlanks(int count) const;
  size_t ShiftLeastBytes(int row, int first, int last, int shift, bool right,
                         const Model& start) const;
  const std::string& DeleteCells(int count) const;
  void RenderCursor(const ScreenImage& image, bool in_view, std::string& out);
  const TermCell* WantRow(int row) const;

  TerminalCaps caps_;
  // caps_' cursor moves as MoveTo weighs them, each formatted once (a position is
  // row * kMoveStride + column).
  static constexpr int kMoveStride = ScreenImage::kColumns + 1;
  KeptMoves move_to_, move_to_column_, move_left_, move_right_, move_up_, move_down_;
  mutable std::string move_to_other_;  // a move_to beyond those kept
  // The shortest insert and delete of 1..kMaxShift cells ("" without the capability).
  std::array<std::string, kMaxShift + 1> insert_blanks_{}, delete_cells_{};
  struct KeptPenChange {
    uint64_t key = 0;  // 0: empty
    std::string bytes;
  };
  static constexpr int kKeptPenChanges = 64;
  mutable std::array<KeptPenChange, kKeptPenChanges> pen_changes_{};
  int terminal_rows_ = 25, terminal_columns_ = 80;
  int grid_rows_ = 25, grid_columns_ = 80;  // the part of the terminal we draw
  int screen_rows_ = 25;                    // rows of the emulated screen that fit
  int notice_row_ = -1;                     // the row of the size notice, if any
  bool needs_clear_ = true;
  std::vector<TermCell> shadow_;
  std::vector<TermCell> kept_;  // changed rows as they were, while two orders are tried
  mutable std::array<bool, ScreenImage::kRows + 1> put_back_{};  // rows of kept_ not put back yet
  std::vector<TermCell> moved_;             // the shadow with rows moved, while that is tried
  mutable Row plan_have_{}, plan_trial_{};  // BestPlan's row as it is and as a trial leaves it
  // Scratch kept from one use to the next, so that an update allocates nothing.
  mutable RowPlan plan_scratch_, trial_scratch_, away_plan_;
  mutable std::string plain_scratch_;
  std::string away_scratch_, first_scratch_;
  WholePlan whole_scratch_;
  // While two orders are tried, the plans of the rows besides the cursor's in the first,
  // for the second: the rows start from the same cells, so a row that starts from the same
  // model too has the same plan (often all but the first row done).
  struct KeptRowPlan {
    bool kept = false;
    Model start, after;
    std::string bytes;
  };
  enum class PlanKeeping { kOff, kKeep, kReuse };
  mutable PlanKeeping plan_keeping_ = PlanKeeping::kOff;
  mutable std::array<KeptRowPlan, ScreenImage::kRows + 1> kept_plans_{};
  // The wanted cells of each row (the emulated screen's and the notice's), worked out
  // when first asked for and kept from one Render to the next where ready.
  static constexpr int kWantRows = ScreenImage::kRows + 1;
  mutable std::array<Row, kWantRows> want_{};
  mutable std::array<bool, kWantRows> want_ready_{};
  // A hash of each row of the emulated screen in the shadow and of its wanted cells, 0
  // until worked out. After a Render every row shows its wanted cells, so a changed
  // row's wanted hash is its shadow's in the next: rows are hashed once, when they change.
  mutable std::array<uint64_t, ScreenImage::kRows> shadow_hash_{};
  mutable std::array<uint64_t, ScreenImage::kRows> want_hash_{};
  // The emulated screen that the shadow shows; a row with the same bytes is left alone.
  std::array<uint8_t, ScreenImage::kRows * ScreenImage::kColumns * 2> shown_cells_{};
  std::array<OwnCell, ScreenImage::kRows * ScreenImage::kColumns> shown_own_{};
  uint32_t shown_own_rows_ = 0;  // rows of shown_own_ that may hold a character
  ScreenImage shown_{};
  bool shown_valid_ = false;
  std::array<bool, ScreenImage::kRows + 1> row_changed_{};  // by the bytes, this Render
  std::array<CellStyle, 256> styles_{};                     // the look of each attribute byte
  std::array<Pen, 256> blank_pens_{};                       // and of a blank in it
  std::array<TermCell, 256> blank_cells_{}, pen_cells_{};   // a blank, and a glyph's pen
  std::array<char32_t, 256> glyphs_{};                      // code page 437
  int styles_mode_ = -1;                                    // the video mode styles_ was made for
  Model model_;
  int cursor_visible_ = -1;  // -1 unknown
  int cursor_style_ = -1;
};

}  // namespace platform::terminal
