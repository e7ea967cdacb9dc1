// Brings a terminal from what it shows to a new screen image with as few bytes as it
// can: a shadow of the terminal's cells, only changed cells sent, the cheapest cursor
// moves, and insert/delete-character for a row whose tail shifted by a few cells.
// Pure: it returns the bytes, the backend writes them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/terminal/cell_style.h"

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
  std::function<std::string(int style)> cursor_style;  // DECSCUSR; 1 block, 3 underline
  // Writing the bottom-right cell does not scroll the screen.
  bool last_cell_safe = true;
  int colours = 16;
  // The terminal blinks text; where it cannot, blinking cells are drawn reversed, so
  // that what blinks on the PC (the calendar's today) still stands out.
  bool blink = true;
};

// An ANSI/xterm terminal with 16 colours, for a terminal without a description.
TerminalCaps AnsiCaps();

// One terminal cell as the renderer tracks it.
struct TermCell {
  char32_t glyph = U' ';
  Pen pen;
  bool unknown = false;  // content not known (never equal to a wanted cell)
  bool operator==(const TermCell&) const = default;
};
static_assert(sizeof(TermCell) == 8);

class ScreenRenderer {
 public:
  static constexpr int kMaxShift = 8;  // longest shift done by insert/delete-character
  static constexpr const char* kSizeNotice = "Please make the terminal at least 80 x 25";

  explicit ScreenRenderer(TerminalCaps caps);

  // The terminal's size; everything is drawn anew on the next Render.
  void Resize(int rows, int columns);
  // The next Render clears the terminal and draws everything.
  void Invalidate() { needs_clear_ = true; }

  // The bytes that make the terminal show the image.
  std::string Render(const ScreenImage& image);

  // What the renderer believes the terminal shows (rows x columns of the visible part).
  const std::vector<TermCell>& Shadow() const { return shadow_; }
  int GridRows() const { return grid_rows_; }
  int GridColumns() const { return grid_columns_; }

 private:
  struct Model {  // the terminal's cursor and pen; row -1 when the cursor is not known
    int row = -1, column = -1;
    Pen pen;
    bool pen_known = false;
  };
  using Row = std::array<TermCell, ScreenImage::kColumns>;  // grid_columns_ of them used
  using Cells = std::vector<TermCell>;
  // A row's update. Split around a trip to other rows, `far` is sent first (from the
  // model at the save point) and `bytes` after the cursor came back; else `far` is "".
  struct RowPlan {
    std::string far, bytes;
    Model after_far, after;
  };

  void LayOut();
  void TakeImage(const ScreenImage& image, bool repaint);
  bool RowDiffers(const Cells& shadow, int row) const;
  void KeepChangedRows();
  void PutBackChangedRows();
  static std::pair<bool, bool> ShiftedBy(const TermCell* want, const Row& have, int first, int last,
                                         int shift);
  std::string CursorRowFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column,
                             bool others) const;
  std::string AwayFirst(Cells& shadow, Model& model, int cursor_row, int cursor_column) const;
  void RenderRow(int row, Cells& shadow, Model& model, std::string& out) const;
  void BestPlan(int row, Cells& shadow, const Model& start, bool split, RowPlan& plan) const;
  std::string PlainPlan(int row, const TermCell* want, Row& have, Model& model, int from,
                        int to) const;
  bool ShiftPlan(int row, const TermCell* want, Row& have, Model& model, int first, int last,
                 int shift, std::string& out, RowPlan* split = nullptr) const;
  std::string MoveTo(const Model& model, const TermCell* have, int row, int column) const;
  void KeepRowMove(std::string& best, const std::string& prefix, const Model& model,
                   const TermCell* have, int column) const;
  void WriteCell(int row, int column, const TermCell& cell, Row& have, Model& model,
                 std::string& out) const;
  std::string InsertBlanks(int count) const;
  std::string DeleteCells(int count) const;
  void RenderCursor(const ScreenImage& image, bool in_view, std::string& out);
  const TermCell* WantRow(int row) const;

  TerminalCaps caps_;
  int terminal_rows_ = 25, terminal_columns_ = 80;
  int grid_rows_ = 25, grid_columns_ = 80;  // the part of the terminal we draw
  int screen_rows_ = 25;                    // rows of the emulated screen that fit
  int notice_row_ = -1;                     // the row of the size notice, if any
  bool needs_clear_ = true;
  std::vector<TermCell> shadow_;
  std::vector<TermCell> kept_;  // changed rows as they were, while two orders are tried
  // The wanted cells of a few rows, worked out when asked for (slot: row % kWantSlots),
  // instead of a whole second screen: an update changes few rows.
  static constexpr int kWantSlots = 4;
  mutable std::array<Row, kWantSlots> want_{};
  mutable std::array<int, kWantSlots> want_row_{-1, -1, -1, -1};
  // The emulated screen that the shadow shows; a row with the same bytes is left alone.
  std::array<uint8_t, ScreenImage::kRows * ScreenImage::kColumns * 2> shown_cells_{};
  ScreenImage shown_{};
  bool shown_valid_ = false;
  std::array<bool, ScreenImage::kRows + 1> row_changed_{};  // by the bytes, this Render
  std::array<CellStyle, 256> styles_{};                     // the look of each attribute byte
  int styles_mode_ = -1;                                    // the video mode styles_ was made for
  Model model_;
  int cursor_visible_ = -1;  // -1 unknown
  int cursor_style_ = -1;
};

}  // namespace platform::terminal
