// Cursor movement and scrolling: commands that move the cursor or the window without
// changing the text, and the return to the previous cursor position.
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

// Store the line, make `line` current and let the window follow; the cell is kept.
void VerticalStep(Engine& e, Pos line) {
  e.StoreLine();
  e.CurLine = line;
  e.ScrollV();
  e.EnsureLineLoaded();
}

// The line `n` lines after `from`, stopping at the last line; `moved` gets the count.
Pos LinesForward(Engine& e, Pos from, int n, int* moved = nullptr) {
  int count = 0;
  for (; count < n; ++count) {
    auto next = e.NextLine(from);
    if (!next) break;
    from = *next;
  }
  if (moved) *moved = count;
  return from;
}

Pos LinesBack(Engine& e, Pos from, int n) {
  for (int i = 0; i < n; ++i) {
    auto prev = e.PrevLine(from);
    if (!prev) break;
    from = *prev;
  }
  return from;
}

bool WordChar(const Engine& e, int cell) { return !e.IsDelimiter(e.LB[cell]); }

int TextRows(const Engine& e) { return e.WinLastRow; }

}  // namespace

void CharLeft(Engine& e) {
  if (e.Cursor == 0) return;
  int c = e.Cursor - 1;
  while (c > 0 && e.LB[c] == kFiller) --c;
  e.Cursor = static_cast<uint16_t>(c);
  e.ScrollH();
}

void CharRight(Engine& e) {
  if (e.Cursor + 1 > kLastCursorCell) return;
  ++e.Cursor;
  e.ScrollH();
}

void WordLeft(Engine& e) {
  int c = e.Cursor - 1;
  while (c >= 0 && !WordChar(e, c)) --c;
  if (c < 0) {
    auto prev = e.PrevLine(e.CurLine);
    if (!prev) return;
    VerticalStep(e, *prev);
    e.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
    e.ScrollH();
    return;
  }
  while (c >= 0 && WordChar(e, c)) --c;
  e.Cursor = static_cast<uint16_t>(c + 1);
  e.ScrollH();
}

void WordRight(Engine& e) {
  const bool past = e.LastNonBlank() < e.Cursor;
  int c = e.Cursor;
  while (c < kLastCursorCell && WordChar(e, c)) ++c;
  bool first_line = true;
  while (true) {
    if (c < kLastCursorCell) {
      while (c < kLastCursorCell && !WordChar(e, c)) ++c;
      if (c < kLastCursorCell) {
        e.Cursor = static_cast<uint16_t>(c);
        e.ScrollH();
        return;
      }
      if (!past) {
        e.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
        e.ScrollH();
        return;
      }
    }
    // On to the next line that has a word; at the end of the text the cursor stays at
    // cell 0 of the line reached (or where it was on the line it started on).
    if (!e.NextLine(e.CurLine)) {
      if (!first_line) e.ScrollH();
      return;
    }
    first_line = false;
    e.StoreLine();  // the store may change the line's length: find the next line after it
    VerticalStep(e, *e.NextLine(e.CurLine));
    e.Cursor = 0;
    if (WordChar(e, 0)) {
      e.ScrollH();
      return;
    }
    c = 0;
  }
}

void LineUp(Engine& e) {
  auto prev = e.PrevLine(e.CurLine);
  if (!prev) return;
  VerticalStep(e, *prev);
}

void LineDown(Engine& e) {
  if (!e.NextLine(e.CurLine)) return;
  e.StoreLine();  // the store may shorten the line, so the next line is found after it
  VerticalStep(e, *e.NextLine(e.CurLine));
}

void ScrollUpCmd(Engine& e) {
  if (e.TopLine == kTextStart) return;
  e.StoreLine();
  const int h = TextRows(e);
  const int k = e.CursorRow - 1;
  VerticalStep(e, *e.PrevLine(e.TopLine));
  e.StoreLine();
  // Counted from the new top line, since storing the line above may have moved text.
  // The cursor line moves down one row; from row H - 1 it would leave the cursor rows.
  const int rows_down = k == h - 2 ? k : k + 1;
  VerticalStep(e, LinesForward(e, e.TopLine, rows_down));
}

void ScrollDownCmd(Engine& e) {
  e.StoreLine();
  const Pos from = e.CurLine;
  int moved = 0;
  const Pos bottom = LinesForward(e, e.TopLine, TextRows(e) - 1, &moved);
  if (moved < TextRows(e) - 1) return;  // the text ends above the bottom row
  VerticalStep(e, bottom);
  e.StoreLine();
  Pos back = from;
  if (back < e.TopLine) back = LinesForward(e, back, 1);
  VerticalStep(e, back);
}

void PageDown(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 1;
  e.TopLine = LinesForward(e, e.TopLine, n);
  e.CurLine = LinesForward(e, e.CurLine, n);
  e.ScrollV();
  e.RedrawAll();
}

void PageUp(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 1;
  e.TopLine = LinesBack(e, e.TopLine, n);
  e.CurLine = LinesBack(e, e.CurLine, n);
  e.ScrollV();
  e.RedrawAll();
}

void LineBegin(Engine& e) {
  e.Cursor = 0;
  e.ScrollH();
}

void LineEnd(Engine& e) {
  e.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
  e.ScrollH();
}

void ScreenTop(Engine& e) {
  if (e.CurLine == e.TopLine) return;
  VerticalStep(e, e.TopLine);
}

void ScreenBottom(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 2;
  VerticalStep(e, LinesForward(e, e.TopLine, n > 0 ? n : 0));
}

void FileBegin(Engine& e) {
  if (e.TopLine != kTextStart) e.RedrawAll();
  e.StoreLine();
  e.CurLine = e.TopLine = kTextStart;
  e.ScrollV();
  e.EnsureLineLoaded();
  e.Cursor = 0;
  e.ScrollH();
}

void FileEnd(Engine& e) {
  e.StoreLine();
  e.GotoText(e.TextEnd);
}

void PreviousPosition(Engine& e) {
  e.StoreLine();
  // A remembered line start can point into a line after a join.
  e.CurLine = e.LineStart(e.PrevPos2.line);
  e.Cursor = e.PrevPos2.cell;
  e.ScrollH();
  e.ScrollV();
  e.EnsureLineLoaded();
}

}  // namespace engine
