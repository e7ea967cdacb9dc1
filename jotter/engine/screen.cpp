// The engine's screen: video set-up, the window layout, text rows built in RowImage and
// copied straight into video memory (with the characters of their placeholders put on
// the screen's overlay plane), the pending-row bookkeeping, the row scrolls, the
// status line and the character output on the prompt line. Nothing here changes the text.
#include <algorithm>
#include <cstring>

#include "jotter/engine/engine_state.h"
#include "platform/pc/own_characters.h"
#include "platform/pc/shown_names.h"

namespace engine {

namespace {

constexpr uint8_t kScreenModeAuto = 0xFF;
constexpr int kScreenRecordBottom = 4;
constexpr int kScreenRecordMode = 5;
constexpr int kScreenRecordRetrace = 6;
constexpr int kMonoSet = 7, kBlackWhiteSet = 11, kColourSet = 15;
constexpr int kScreenRows = platform::ScreenImage::kRows;

// Status line columns and the window widths (last column) from which items appear.
constexpr int kStatusLineCol = 6, kStatusLineNoCol = 11, kStatusColCol = 16;
constexpr int kStatusColNoCol = 20, kStatusInsertCol = 24, kStatusIndentCol = 31;
constexpr int kStatusTabCol = 38, kStatusNameCol = 42;
constexpr int kIndentFromWidth = 36, kTabFromWidth = 40, kNameFromWidth = 55;
// Lines counted between two looks at the keyboard while numbering the cursor line.
constexpr int kLinesPerKeyCheck = 256;

const ScreenRecord& Screen(const Engine& e) {
  return e.host.Config && e.host.Config->screen ? *e.host.Config->screen : e.areas.screen_record;
}

int PageBytes(const Engine& e) { return e.video.RowBytes * kScreenRows; }

// Copies cells to video memory at a byte offset, clipped to the page; with SnowWait
// each cell goes out during a horizontal retrace.
void WriteCells(Engine& e, int offset, const uint8_t* cells, int count) {
  if (offset < 0) {
    const int skip = (-offset + 1) / 2;
    cells += 2 * skip;
    count -= skip;
    offset += 2 * skip;
  }
  count = std::min(count, (PageBytes(e) - offset) / 2);
  if (count <= 0) return;
  e.pc.ClearOwnCharacters(offset / 2, count);
  if (!e.video.SnowWait) {
    std::memcpy(e.pc.VideoMemory() + offset, cells, 2 * static_cast<size_t>(count));
    return;
  }
  e.pc.WriteCellsInRetraces(offset, cells, count);
}

// Columns of a window row that lie on the screen.
int VisibleColumns(const Engine& e) {
  return std::clamp(std::min(e.window.WinLastCol + 1, e.pc.Columns() - e.window.WinLeft), 0, 80);
}

// Whether the cells at a byte offset already show RowImage from `from` on as it would
// put them: the same bytes, and no own character on either side to put or take away.
bool ShownAlready(Engine& e, int offset, int from, int count) {
  if (e.video.RowOwnSet || offset < 0 || offset + 2 * count > PageBytes(e)) return false;
  const int row = offset / e.pc.RowBytes();
  if (row != (offset + 2 * count - 1) / e.pc.RowBytes() || e.pc.RowMayHoldOwnCharacters(row)) {
    return false;
  }
  return std::memcmp(e.pc.VideoMemory() + offset, &e.video.RowImage[2 * from],
                     2 * static_cast<size_t>(count)) == 0;
}

// Copies RowImage cells [from, to) to the current row at window column `from`. Cells
// that show that image already are left alone: writing them would change nothing.
void PutRowImage(Engine& e, int from, int to) {
  if (!e.video.DisplayOn) return;
  to = std::min(to, VisibleColumns(e));
  if (from >= to) return;
  const int offset = e.window.WinVideoOff + e.video.RowBytes * e.video.CurRow + 2 * from;
  if (ShownAlready(e, offset, from, to - from)) return;
  WriteCells(e, offset, &e.video.RowImage[2 * from], to - from);
  if (!e.video.RowOwnSet) return;
  e.video.RowOwnSet = false;
  const int row = offset / e.video.RowBytes, left = offset % e.video.RowBytes / 2 - from;
  for (int column = from; column < to; ++column) {
    if (e.video.RowOwn[column] == 0) continue;
    e.pc.SetOwnCharacter(left + column, row, e.video.RowOwn[column], e.video.RowOwnAttr[column]);
  }
}

void SetCell(Engine& e, int column, uint8_t ch, uint8_t attr) {
  e.video.RowImage[2 * column] = ch;
  e.video.RowImage[2 * column + 1] = attr;
  e.video.RowOwn[column] = 0;
}

// The character a placeholder's cell shows as itself, in the colours of the text around
// it (`sel`), when one terminal cell can show it; else the cell shows the placeholder.
void SetOwn(Engine& e, int column, const std::string* original, uint8_t sel) {
  if (original == nullptr) return;
  e.video.RowOwn[column] = platform::OneCellCharacter(*original);
  e.video.RowOwnAttr[column] = e.video.AttributeSet[sel];
  if (e.video.RowOwn[column] != 0) e.video.RowOwnSet = true;
}

// The selection for a character inside or outside the block.
uint8_t BlockSel(const Engine& e, bool inside) {
  return (e.host.ModeFlags & kModeBlockShown) && inside ? kAttrBlock : kAttrText;
}

// A placeholder stands out from what is around it: in the block's colours, or in the
// text's inside a shown block.
uint8_t CellSel(const Engine& e, bool inside, bool placeholder) {
  const uint8_t sel = BlockSel(e, inside);
  if (!placeholder) return sel;
  return sel == kAttrBlock ? kAttrText : kAttrBlock;
}

// A byte as a row shows it: control characters as letters in a contrasting attribute,
// FFh as 01h.
void PutShown(Engine& e, int column, uint8_t b) {
  if (b < 0x20) {
    const uint8_t status = e.video.AttributeSet[kAttrStatus];
    SetCell(e, column, b + 0x40,
            e.video.CurAttr == status ? e.video.AttributeSet[kAttrText] : status);
  } else {
    SetCell(e, column, b == 0xFF ? 0x01 : b, e.video.CurAttr);
  }
}

// Puts the bytes from `bytes` that show as themselves in the text's colours (no control
// character, no placeholder, no FFh) at columns from `column` up to `end`, outside a shown
// block; returns how many it put.
int PutPlainRun(Engine& e, const uint8_t* bytes, int column, int end) {
  int n = 0;
  while (column + n < end && bytes[n] >= 0x20 && bytes[n] < kPlaceholder) ++n;
  if (n == 0) return 0;
  e.SelectAttr(kAttrText);
  const uint8_t attr = e.video.CurAttr;
  for (int i = 0; i < n; ++i) {
    e.video.RowImage[2 * (column + i)] = bytes[i];
    e.video.RowImage[2 * (column + i) + 1] = attr;
  }
  std::fill_n(&e.video.RowOwn[column], n, 0);
  return n;
}

void FillRow(Engine& e, int from, int last) {
  if (from > last) return;
  for (int column = from; column <= last; ++column) {
    e.video.RowImage[2 * column] = ' ';
    e.video.RowImage[2 * column + 1] = e.video.CurAttr;
  }
  std::fill(&e.video.RowOwn[from], &e.video.RowOwn[last] + 1, 0);
}

// The position after the LF that ends the line holding p, or past TextEnd when none.
Pos SkipToNextLine(Engine& e, Pos p) {
  if (p >= e.text.TextEnd) return static_cast<Pos>(e.text.TextEnd + 1);
  const void* lf = std::memchr(e.T() + p, kLF, e.text.TextEnd + 1 - p);
  return lf ? static_cast<Pos>(static_cast<const uint8_t*>(lf) - e.T() + 1)
            : static_cast<Pos>(e.text.TextEnd + 1);
}

// How many of the first `most` bytes come before one at or below CR. Eight at a time: a
// byte below CR + 1 is the one that borrows into its top bit when CR + 1 is taken off
// every byte of the word, while that bit was clear.
int RunAboveCR(const uint8_t* bytes, int most) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  int run = 0;
  for (; run + 8 <= most; run += 8) {
    uint64_t eight;
    std::memcpy(&eight, bytes + run, sizeof eight);
    if (((eight - kOnes * (kCR + 1)) & ~eight & kHighs) != 0) break;
  }
  while (run < most && bytes[run] > kCR) ++run;
  return run;
}

// Draws the LineBuffer cells from `first` at window column `column` to the right edge.
void DrawCells(Engine& e, int first, int column) {
  const int last = e.window.WinLastCol;
  const int end = std::max(e.LastNonBlank() + 1, e.line.Cursor + 1);
  auto inside = [&e](int cell) { return cell >= e.line.LBBlockBegin && cell < e.line.LBBlockEnd; };
  const bool shown = (e.host.ModeFlags & kModeBlockShown) != 0;
  int cell = first;
  for (; column <= last && cell < end && cell < kLineCells; ++cell, ++column) {
    if (!shown) {
      const int run = PutPlainRun(e, &e.line.LB[cell], column,
                                  std::min(last + 1, column + std::min(end, kLineCells) - cell));
      cell += run;
      column += run;
      if (column > last || cell >= end || cell >= kLineCells) break;
    }
    const uint8_t b = e.line.LB[cell];
    const std::string* original =
        b == kPlaceholder ? e.text.placeholders.CellOriginal(cell, e.text.CurLine, b) : nullptr;
    e.SelectAttr(CellSel(e, inside(cell), original != nullptr));
    if (b == kFiller || b == kTab) {
      SetCell(e, column, ' ', e.video.CurAttr);
    } else {
      PutShown(e, column, b);
      SetOwn(e, column, original, BlockSel(e, inside(cell)));
    }
  }
  e.SelectAttr(BlockSel(e, inside(cell)));
  FillRow(e, column, last);
}

// Writes a text with PutChar in the status attribute when it starts inside the window.
void StatusItem(Engine& e, int column, const char* text) {
  if (column > e.window.WinLastCol) return;
  e.SayAt(column, 0, text);
}

void StatusNumber(Engine& e, int column, unsigned n, int width) {
  if (column > e.window.WinLastCol) return;
  e.SetCursor(column, 0);
  e.SelectAttr(kAttrStatus);
  e.PrintNumField(n, width);
}

// The file name item: the last component of the full name as every message shows a name.
void StatusFileName(Engine& e) {
  if (!e.host.FileName || e.host.FileName->empty()) return;
  const std::string& full = *e.host.FileName;
  const size_t slash = full.find_last_of('/');
  const std::string name =
      platform::ScreenName(slash == std::string::npos ? full : full.substr(slash + 1));
  StatusItem(e, kStatusNameCol, name.c_str());
}

void StatusFixedItems(Engine& e) {
  e.SetCursor(0, 0);
  e.SelectAttr(kAttrStatus);
  e.ClearRow();
  if (e.window.WinLastCol >= kNameFromWidth) StatusFileName(e);
  StatusItem(e, kStatusLineCol, "Line ");
  StatusItem(e, kStatusColCol, "Col ");
  if (e.host.ModeFlags & kModeInsert) StatusItem(e, kStatusInsertCol, "Insert");
  if ((e.host.ModeFlags & kModeIndent) && e.window.WinLastCol >= kIndentFromWidth) {
    StatusItem(e, kStatusIndentCol, "Indent");
  }
  if ((e.host.ModeFlags & kModeTabMode) && e.window.WinLastCol >= kTabFromWidth) {
    StatusItem(e, kStatusTabCol, "Tab");
  }
}

// Counts the LFs before CurLine; false when a key arrived in the middle.
bool CountLines(Engine& e, unsigned* count) {
  unsigned lines = 0;
  const uint8_t* p = e.T() + kTextStart;
  const uint8_t* end = e.T() + std::max<Pos>(e.text.CurLine, kTextStart);
  while (p < end) {
    const void* lf = std::memchr(p, kLF, end - p);
    if (!lf) break;
    p = static_cast<const uint8_t*>(lf) + 1;
    if (++lines % kLinesPerKeyCheck == 0 && e.KeyAvailable()) return false;
  }
  *count = lines;
  return true;
}

}  // namespace

void Engine::InitVideo() {
  const auto& screen = Screen(*this).bytes;
  const uint8_t bios = pc.GetVideoMode();
  uint8_t mode = screen[kScreenRecordMode] == kScreenModeAuto ? bios : screen[kScreenRecordMode];
  if (mode >= 4 && mode != 7) mode = 3;
  int set = kColourSet;
  if (mode == 7) {
    set = kMonoSet;
  } else if (mode == 0 || mode == 2) {
    set = kBlackWhiteSet;
  }
  if (mode != bios) pc.SetVideoMode(mode);
  video.VideoMode = mode;
  video.RowBytes = mode <= 1 ? 80 : 160;
  video.SnowWait = mode != 7 && screen[kScreenRecordRetrace] != 0;
  std::copy_n(screen.begin() + set, 4, video.AttributeSet.begin());
  video.OutLeft = video.OutTop = 0;
  video.OutRight = static_cast<uint8_t>(video.RowBytes / 2 - 1);
  video.OutBottom = static_cast<uint8_t>(std::max(screen[kScreenRecordBottom] - 1, 0));
  video.CurAttrSel = kAttrText;
  video.CurAttr = video.AttributeSet[kAttrText];
}

void Engine::LayoutWindow() {
  video.SavedOutLeft = video.OutLeft;
  video.SavedOutTop = video.OutTop;
  video.SavedOutRight = video.OutRight;
  video.SavedOutBottom = video.OutBottom;
  video.OutLeft = window.WinLeft;
  video.OutTop = window.WinTop;
  video.OutRight = window.WinRight;
  video.OutBottom = window.WinBottom;
  video.OutClip = true;
  video.OutOverflow = 0;
  window.WinLastCol = static_cast<uint8_t>(
      std::min<int>(uint8_t(window.WinRight - window.WinLeft), video.RowBytes / 2 - 1));
  window.WinLastRow = static_cast<uint8_t>(window.WinBottom - window.WinTop);
  window.WinVideoOff = static_cast<uint16_t>(video.RowBytes * window.WinTop + 2 * window.WinLeft);
}

void Engine::RestoreOutputWindow() {
  video.OutLeft = video.SavedOutLeft;
  video.OutTop = video.SavedOutTop;
  video.OutRight = video.SavedOutRight;
  video.OutBottom = video.SavedOutBottom;
  video.OutClip = false;
  video.OutOverflow = 0;
}

void Engine::SetCursor(int col, int row) {
  if (!video.DisplayOn) return;
  const int x = std::clamp(video.OutLeft + col, 0, pc.Columns() - 1);
  const int y = std::clamp(video.OutTop + row, 0, kScreenRows - 1);
  pc.SetCursorPosition(static_cast<uint8_t>(y), static_cast<uint8_t>(x));
  video.CurRow = static_cast<uint8_t>(row);
  video.OutOverflow = 0;
}

void Engine::SelectAttr(uint8_t sel) {
  if (sel == video.CurAttrSel || sel > kAttrMessage) return;
  video.CurAttrSel = sel;
  video.CurAttr = video.AttributeSet[sel];
}

Pos Engine::DrawTextRow(Pos p) {
  const int last = window.WinLastCol;
  const bool shown = (host.ModeFlags & kModeBlockShown) != 0;
  auto inside = [&](Pos q) { return shown && q >= blocks.BlockBegin && q < blocks.BlockEnd; };
  const uint8_t* t = T();
  int col = 0;  // display column counted from the line's start
  // Pass over the columns scrolled off to the left.
  while (p <= text.TextEnd && col < window.HScroll) {
    // Above CR every byte is one column.
    const int most = std::min(window.HScroll - col, text.TextEnd + 1 - p);
    const int run = RunAboveCR(t + p, most);
    p = static_cast<Pos>(p + run);
    col += run;
    if (run == most) continue;
    const uint8_t b = t[p];
    if (b == kLF) break;
    if (b == kCR) {
      while (p <= text.TextEnd && t[p] == kCR) ++p;
      continue;
    }
    const int next = b == kTab ? (col / 8 + 1) * 8 : col + 1;
    if (b == kTab && next > window.HScroll) break;  // this TAB reaches into view
    col = next;
    ++p;
  }
  int column = 0;  // window column
  bool line_ended = false;
  for (; column <= last; ++p) {
    if (!shown) {
      const int run =
          PutPlainRun(*this, t + p, column, std::min(last + 1, column + text.TextEnd + 1 - p));
      p = static_cast<Pos>(p + run);
      column += run;
      col += run;
      if (column > last) break;
    }
    if (p > text.TextEnd) {
      line_ended = true;
      break;
    }
    const uint8_t b = t[p];
    if (b == kCR || b == kLF) {
      line_ended = true;
      break;
    }
    const std::string* original = b == kPlaceholder ? text.placeholders.At(p) : nullptr;
    SelectAttr(CellSel(*this, inside(p), original != nullptr));
    if (b == kTab) {
      const int next = (col / 8 + 1) * 8;
      for (; col < next && column <= last; ++col) {
        if (col >= window.HScroll) SetCell(*this, column++, ' ', video.CurAttr);
      }
      if (col < next) break;  // the row filled up inside the TAB
      continue;
    }
    PutShown(*this, column, b);
    SetOwn(*this, column++, original, BlockSel(*this, inside(p)));
    ++col;
  }
  if (line_ended) {
    SelectAttr(BlockSel(*this, inside(p)));
    FillRow(*this, column, last);
  }
  PutRowImage(*this, 0, last + 1);
  return SkipToNextLine(*this, p);
}

void Engine::RedrawLine() {
  SetCursor(0, window.CursorRow);
  DrawCells(*this, window.HScroll, 0);
  PutRowImage(*this, 0, window.WinLastCol + 1);
}

void Engine::DrawFromCell(int cell) {
  const uint8_t saved = video.CurRow;
  video.CurRow = window.CursorRow;
  DrawCells(*this, cell, window.CursorCol);
  PutRowImage(*this, window.CursorCol, window.WinLastCol + 1);
  video.CurRow = saved;
}

void Engine::ClearRow() {
  FillRow(*this, 0, window.WinLastCol);
  PutRowImage(*this, 0, window.WinLastCol + 1);
}

namespace {

// The pending rows from RedrawRow on; stops before a row when a key waits if asked to.
void DrawPendingRows(Engine& e, bool give_way) {
  e.PlaceCursor();
  if (e.window.RedrawRow <= e.window.WinLastRow) {
    bool have_line = true;
    Pos p = e.text.TopLine;
    for (int row = 1; row < e.window.RedrawRow && have_line; ++row) {
      p = SkipToNextLine(e, p);
      have_line = p < e.text.TextEnd;
    }
    for (int row = e.window.RedrawRow; row <= e.window.WinLastRow; ++row) {
      if (give_way && e.KeyAvailable()) break;
      e.window.RedrawRow = static_cast<uint8_t>(row + 1);
      have_line = have_line && p < e.text.TextEnd;
      if (row == e.window.CursorRow) {
        if (have_line) p = SkipToNextLine(e, p);
        continue;
      }
      e.video.CurRow = static_cast<uint8_t>(row);
      if (have_line) {
        p = e.DrawTextRow(p);
      } else {
        e.SelectAttr(kAttrText);
        FillRow(e, 0, e.window.WinLastCol);
        PutRowImage(e, 0, e.window.WinLastCol + 1);
      }
    }
  }
  e.PlaceCursor();
}

}  // namespace

void Engine::UpdateScreen() { DrawPendingRows(*this, true); }

void Engine::UpdateAll() { DrawPendingRows(*this, false); }

namespace {

// Moves the output window's rows from the current one down to its bottom by one row, up
// or down, blanking in the current attribute; clipped to the screen.
void ScrollFromRow(Engine& e, bool up) {
  const int top = e.video.OutTop + e.video.CurRow;
  const int bottom = std::min<int>(e.video.OutBottom, kScreenRows - 1);
  const int right = std::min(e.video.OutRight, uint8_t(e.pc.Columns() - 1));
  if (top > bottom || e.video.OutLeft > right) return;
  if (up) {
    e.pc.ScrollUp(1, e.video.CurAttr, top, e.video.OutLeft, bottom, right);
  } else {
    e.pc.ScrollDown(1, e.video.CurAttr, top, e.video.OutLeft, bottom, right);
  }
}

}  // namespace

void Engine::ScrollUpAtRow() { ScrollFromRow(*this, true); }

void Engine::ScrollDownAtRow() { ScrollFromRow(*this, false); }

void Engine::StatusLine() {
  if (KeyAvailable()) return;
  if (!prompt.StatusValid) {
    prompt.StatusValid = true;
    prompt.LineNoCache = 0;
    prompt.ColCache = 0;
    StatusFixedItems(*this);
  }
  const unsigned column = window.HScroll + window.CursorCol + 1;
  if (column != prompt.ColCache) {
    prompt.ColCache = static_cast<uint16_t>(column);
    StatusNumber(*this, kStatusColNoCol, column, 3);
  }
  unsigned lines = 0;
  if (text.CurLine != prompt.LineNoCache && !KeyAvailable() && CountLines(*this, &lines)) {
    StatusNumber(*this, kStatusLineNoCol, lines + 1, 5);
    prompt.LineNoCache = text.CurLine;
  }
  PlaceCursor();
}

void Engine::PutChar(uint8_t ch) {
  auto [y, x] = pc.CursorPosition();
  int col = x, row = y;
  auto line_feed = [&] {
    if (row < video.OutBottom) {
      ++row;
      return;
    }
    const int right = std::min(video.OutRight, uint8_t(pc.Columns() - 1));
    pc.ScrollUp(1, video.CurAttr, video.OutTop, video.OutLeft,
                std::min<int>(video.OutBottom, kScreenRows - 1), right);
  };
  switch (ch) {
    case kCR:
      col = video.OutLeft;
      video.OutOverflow = 0;
      break;
    case kLF:
      line_feed();
      break;
    case 0x08:
      if (video.OutOverflow > 0) {
        --video.OutOverflow;
      } else if (col > video.OutLeft) {
        --col;
      }
      break;
    case 0x07:
      pc.Bell();
      break;
    default: {
      if (video.OutClip) {
        // Inside the editor window nothing is written past its last column.
        const int edge = video.OutLeft + window.WinLastCol;
        if (video.OutOverflow > 0 || col > edge) {
          if (video.OutOverflow < 0xFF) ++video.OutOverflow;
          return;
        }
        pc.WriteCharAttr(ch, video.CurAttr);
        if (col < edge) {
          ++col;
        } else {
          video.OutOverflow = 1;
        }
        break;
      }
      pc.WriteCharAttr(ch, video.CurAttr);
      if (++col > video.OutRight || col >= pc.Columns()) {
        col = video.OutLeft;
        line_feed();
      }
    }
  }
  pc.SetCursorPosition(static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void Engine::SayAt(int col, int row, const char* text) {
  SetCursor(col, row);
  Say(text);
}

void Engine::Say(const char* text) {
  SelectAttr(kAttrStatus);
  PrintStr(text);
}

void Engine::SayMsg(const char* text) {
  SelectAttr(kAttrMessage);
  PrintStr(text);
}

void Engine::SayPlain(const char* text) { PrintStr(text); }

void Engine::SayFlagged(const char* text) {
  for (const char* c = text; *c; ++c) {
    const auto b = static_cast<uint8_t>(*c);
    SelectAttr(b & 0x80 ? kAttrText : kAttrStatus);
    PutChar(b & 0x7F);
  }
}

void Engine::PrintNum(unsigned n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) PutChar(static_cast<uint8_t>(digits[--count]));
}

void Engine::PrintNumField(unsigned n, int width) {
  if (!video.DisplayOn) return;
  int digits = 1;
  for (unsigned rest = n / 10; rest > 0; rest /= 10) ++digits;
  PrintNum(n);
  for (; digits < width; ++digits) PutChar(' ');
}

void Engine::PrintStr(const char* text) {
  for (const char* c = text; *c; ++c) PutChar(static_cast<uint8_t>(*c));
}

void Engine::WriteAt(int x, int y, const std::string& text) {
  constexpr uint8_t kAttrEscape = 0xFF;
  uint8_t attr = video.AttributeSet[kAttrText];
  int offset = video.RowBytes * (y - 1) + 2 * (x - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == kAttrEscape) {
      // An attribute number outside 1 to 4 leaves the attribute as it is.
      const auto number = i + 1 < text.size() ? static_cast<uint8_t>(text[++i]) : 0;
      if (number >= 1 && number <= 4) attr = video.AttributeSet[number - 1];
      continue;
    }
    const uint8_t cell[2] = {b, attr};
    if (offset >= 0) WriteCells(*this, offset, cell, 1);
    offset += 2;
  }
}

}  // namespace engine
