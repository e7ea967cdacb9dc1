// Bordered windows and the message box: saving the cells (with their own characters) under a
// window, drawing its border and putting the cells back when it closes.
#include "platform/toolkit/window.h"

#include <algorithm>

#include "platform/toolkit/toolkit.h"

namespace toolkit {
namespace {

constexpr int kScreenRows = 25;

bool OnScreen(platform::Pc& pc, int column, int row) {
  return column >= 1 && column <= pc.Columns() && row >= 1 && row <= kScreenRows;
}

void Put(platform::Pc& pc, int column, int row, uint8_t ch, uint8_t attr) {
  // Callers pass 1-based places and PutCell takes 0-based ones; a cell off the screen is dropped,
  // so a box partly outside is drawn as far as it shows.
  if (OnScreen(pc, column, row)) pc.PutCell(column - 1, row - 1, ch, attr);
}

}  // namespace

glyphs::BoxChars CharsOf(Border border) {
  switch (border) {
    case Border::Single:
      return glyphs::kSingleBox;
    case Border::Double:
      return glyphs::kDoubleBox;
    case Border::None:
      break;
  }
  return glyphs::kBlankBox;
}

void DrawBox(platform::Pc& pc, int left, int top, int right, int bottom, Border border,
             uint8_t attr) {
  const glyphs::BoxChars c = CharsOf(border);
  for (int column = left + 1; column < right; ++column) {
    Put(pc, column, top, c.horizontal, attr);
    Put(pc, column, bottom, c.horizontal, attr);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(pc, left, row, c.vertical, attr);
    Put(pc, right, row, c.vertical, attr);
  }
  // The loops above leave out the corner cells. In a box one column wide the right corners,
  // written last, are the ones that stay.
  Put(pc, left, top, c.top_left, attr);
  Put(pc, right, top, c.top_right, attr);
  Put(pc, left, bottom, c.bottom_left, attr);
  Put(pc, right, bottom, c.bottom_right, attr);
}

Window::Window(platform::Pc& pc, int left, int top, int right, int bottom, Border border,
               uint8_t foreground, uint8_t background)
    : pc_(pc), left_(left), top_(top), right_(right), bottom_(bottom) {
  // Clipped to the screen and made 0-based: on 80 columns, left -3 gives 0 and right 90 gives 79.
  // A window wholly outside gets an empty range, and the loops save nothing.
  save_left_ = std::max(left, 1) - 1;
  save_top_ = std::max(top, 1) - 1;
  save_right_ = std::min(right, pc.Columns()) - 1;
  save_bottom_ = std::min(bottom, kScreenRows) - 1;
  for (int row = save_top_; row <= save_bottom_; ++row) {
    for (int column = save_left_; column <= save_right_; ++column) {
      saved_.push_back(pc.CharAt(column, row));
      saved_.push_back(pc.AttrAt(column, row));
      saved_own_.push_back(pc.OwnCellAt(column, row));
    }
  }
  open_ = true;
  if (right < left || bottom < top) return;  // nothing saved, so nothing may be drawn
  const uint8_t attr = Colour(foreground, background);
  for (int row = top + 1; row < bottom; ++row) {
    for (int column = left + 1; column < right; ++column) Put(pc, column, row, ' ', attr);
  }
  DrawBox(pc, left, top, right, bottom, border, attr);
}

// Overlapping windows must close in reverse order of opening, as each puts back the cells it found
// when it opened.
Window::~Window() { Close(); }

void Window::Close() {
  // A second call, such as the destructor's after an explicit Close, must not write the old cells
  // over what was drawn since.
  if (!open_) return;
  open_ = false;
  // Walks the cells in the order the constructor saved them: the third cell has its bytes at 4 and
  // 5, and its own character at 2.
  size_t i = 0;
  for (int row = save_top_; row <= save_bottom_; ++row) {
    for (int column = save_left_; column <= save_right_; ++column, i += 2) {
      pc_.PutCell(column, row, saved_[i], saved_[i + 1]);
      pc_.SetOwnCell(column, row, saved_own_[i / 2]);
    }
  }
}

int MessageBox(platform::Pc& pc, int left, int top, const std::string& text, uint8_t foreground,
               uint8_t background) {
  const int right = left + static_cast<int>(text.size()) + 1;
  Window box(pc, left, top, right, top + 2, Border::Single, foreground, background);
  WriteString(pc, left + 1, top + 1, foreground, background, text);
  // The key is read before box is destroyed, so the message stays up until then.
  return ReadKey(pc);
}

int MessageBoxCentred(platform::Pc& pc, int row, const std::string& text, uint8_t foreground,
                      uint8_t background) {
  const int widest = pc.Columns() - 2;
  const std::string shown = text.substr(0, static_cast<size_t>(widest));
  // Ten characters on 80 columns give left 35 and right 46, with 34 columns free on each side; an
  // odd column left over falls on the right.
  const int left = (pc.Columns() - static_cast<int>(shown.size()) - 2) / 2 + 1;
  return MessageBox(pc, left, row - 1, shown, foreground, background);
}

}  // namespace toolkit
