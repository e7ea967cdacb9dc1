// Text video memory and the BIOS video services: modes, cursor, character writes,
// teletype output and rectangle scrolls. Cells outside the page are never touched.
#include <algorithm>

#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr uint8_t kTextAttribute = 0x07;
constexpr int kRows = ScreenImage::kRows;
constexpr int kColumns = ScreenImage::kColumns;
constexpr uint32_t RowBit(int row) { return 1u << row; }
}  // namespace

uint8_t Pc::CharAt(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return 0;
  return video_[row * RowBytes() + column * 2];
}

uint8_t Pc::AttrAt(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return 0;
  return video_[row * RowBytes() + column * 2 + 1];
}

void Pc::PutCell(int column, int row, uint8_t ch, uint8_t attr) {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return;
  video_[row * RowBytes() + column * 2] = ch;
  video_[row * RowBytes() + column * 2 + 1] = attr;
  if (own_rows_ & RowBit(row)) own_[row * kColumns + column].character = 0;
}

void Pc::SetOwnCharacter(int column, int row, char32_t character, uint8_t attr) {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return;
  SetOwnCell(column, row,
             character == 0 ? OwnCell{}
                            : OwnCell{character, attr, CharAt(column, row), AttrAt(column, row)});
}

void Pc::ClearOwnCharacters(int first_cell, int count) {
  if (own_rows_ == 0) return;
  for (int cell = std::max(first_cell, 0); cell < first_cell + count; ++cell) {
    const int row = cell / columns_, column = cell % columns_;
    if (row >= kRows) return;
    own_[row * kColumns + column].character = 0;
  }
}

OwnCell Pc::OwnCellAt(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return OwnCell{};
  return own_[row * kColumns + column];
}

void Pc::SetOwnCell(int column, int row, const OwnCell& own) {
  if (column < 0 || column >= columns_ || row < 0 || row >= kRows) return;
  own_[row * kColumns + column] = own;
  if (own.character != 0) own_rows_ |= RowBit(row);
}

void Pc::SetOwnPlane(const OwnCell* plane) {
  std::copy_n(plane, own_.size(), own_.begin());
  own_rows_ = 0;
  for (int cell = 0; cell < static_cast<int>(own_.size()); ++cell) {
    if (own_[cell].character != 0) own_rows_ |= RowBit(cell / kColumns);
  }
}

// Until the program chooses a mode itself, the display kind decides: a backend may
// learn it only once it is running.
uint8_t Pc::GetVideoMode() {
  Touch();
  if (!mode_chosen_) {
    uint8_t shown = backend_.ColourDisplay() ? 3 : 7;
    if (shown != mode_) {
      mode_ = shown;
      if (!cursor_shape_set_) ResetCursorShape();
    }
  }
  return mode_;
}

void Pc::SetVideoMode(uint8_t mode) {
  Touch();
  if (mode > 3 && mode != 7) return;
  mode_ = mode;
  mode_chosen_ = true;
  columns_ = mode <= 1 ? 40 : 80;
  for (int i = 0; i < kPageBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = kTextAttribute;
  }
  own_.fill(OwnCell{});
  own_rows_ = 0;
  cursor_row_ = cursor_column_ = 0;
  ResetCursorShape();
}

void Pc::SetCursorPosition(uint8_t row, uint8_t column) {
  Touch();
  cursor_row_ = row;
  cursor_column_ = column;
}

std::pair<uint8_t, uint8_t> Pc::CursorPosition() const { return {cursor_row_, cursor_column_}; }

void Pc::SetCursorShape(uint8_t start, uint8_t end) {
  Touch();
  cursor_start_ = start;
  cursor_end_ = end;
  cursor_shape_set_ = true;
}

std::pair<uint8_t, uint8_t> Pc::CursorShape() const { return {cursor_start_, cursor_end_}; }

// The port alternates 00h and 09h, so a cell's wait takes two reads (the first wait three
// when bit 0 is set at its start) and leaves the port at 00h. Runs of cells whose waits
// hold no flush check are copied at once; a check falls in the wait of the cell after
// them, before that cell is written, as it does in the loop of reads.
void Pc::WriteCellsInRetraces(int offset, const uint8_t* cells, int count) {
  if (offset < 0 || count <= 0) return;
  count = std::min(count, (kPageBytes - offset) / 2);
  if (count <= 0) return;
  empty_tests_ = 0;
  constexpr unsigned kCheck = kStatusReadsPerFlushCheck;
  for (int done = 0; done < count;) {
    const unsigned first_wait = crt_status_ & kHorizontalRetraceBit ? 3 : 2;
    const unsigned phase = status_reads_ % kCheck;
    crt_status_ = 0;
    if (phase + first_wait < kCheck) {
      const int run =
          std::min<int>(static_cast<int>((kCheck - 1 - phase - first_wait) / 2 + 1), count - done);
      std::copy_n(cells + 2 * done, 2 * run, video_ + offset + 2 * done);
      status_reads_ += first_wait + 2 * (run - 1);
      done += run;
      continue;
    }
    status_reads_ += first_wait;
    MaybeDeferredFlush();
    video_[offset + 2 * done] = cells[2 * done];
    video_[offset + 2 * done + 1] = cells[2 * done + 1];
    ++done;
  }
}

void Pc::WriteCharAttr(uint8_t ch, uint8_t attr, int count) {
  Touch();
  int cell = cursor_row_ * columns_ + cursor_column_;
  int end = std::min(cell + std::max(count, 0), kRows * columns_);
  for (; cell < end; ++cell) PutCell(cell % columns_, cell / columns_, ch, attr);
}

void Pc::Teletype(uint8_t ch) {
  Touch();
  switch (ch) {
    case 0x07:
      backend_.Bell();
      return;
    case '\r':
      cursor_column_ = 0;
      return;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      return;
    case '\n':
      break;
    default:
      PutCell(cursor_column_, cursor_row_, ch, kTextAttribute);
      if (++cursor_column_ < columns_) return;
      cursor_column_ = 0;
      break;
  }
  if (cursor_row_ + 1 < kRows) {
    ++cursor_row_;
  } else {
    ScrollRect(1, kTextAttribute, 0, 0, kRows - 1, columns_ - 1, true);
    cursor_row_ = kRows - 1;
  }
}

void Pc::ScrollUp(int lines, uint8_t attr, int top, int left, int bottom, int right) {
  Touch();
  ScrollRect(lines, attr, top, left, bottom, right, true);
}

void Pc::ScrollDown(int lines, uint8_t attr, int top, int left, int bottom, int right) {
  Touch();
  ScrollRect(lines, attr, top, left, bottom, right, false);
}

// The rectangle is clipped to the page; lines of 0, or more than the rectangle holds,
// clear it.
void Pc::ScrollRect(int lines, uint8_t attr, int top, int left, int bottom, int right, bool up) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, columns_ - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + lines : row - lines;
    bool inside = up ? from <= bottom : from >= top;
    for (int column = left; column <= right; ++column) {
      if (inside) {
        const OwnCell own = OwnCellAt(column, from);
        PutCell(column, row, CharAt(column, from), AttrAt(column, from));
        SetOwnCell(column, row, own);  // the character moves with its cell
      } else {
        PutCell(column, row, ' ', attr);
      }
    }
  }
}

void Pc::Bell() {
  Touch();
  backend_.Bell();
}

}  // namespace platform
