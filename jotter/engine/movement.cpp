// Cursor movement and scrolling: commands that move the cursor or the window without
// changing the text, and the return to the previous cursor position.
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

// Store the line, make `line` current and let the window follow; the cell is kept.
void VerticalStep(Engine& e, Pos line) {
  e.StoreLine();
  e.text.CurLine = line;
  e.ScrollV();
  e.EnsureLineLoaded();
}

// The line `n` lines after `from`, stopping at the last line; `moved` gets the count.
Pos LinesForward(Engine& e, Pos from, int n, int* moved = nullptr) {
  int count = 0;
  for (; count < n; ++count) {
    auto next = e.text.NextLine(from);
    if (!next) break;
    from = *next;
  }
  if (moved) *moved = count;
  return from;
}

Pos LinesBack(Engine& e, Pos from, int n) {
  for (int i = 0; i < n; ++i) {
    auto prev = e.text.PrevLine(from);
    if (!prev) break;
    from = *prev;
  }
  return from;
}

bool WordChar(const Engine& e, int cell) { return !e.IsDelimiter(e.line.LB[cell]); }

int TextRows(const Engine& e) { return e.window.WinLastRow; }

}  // namespace

void CharLeft(Engine& e) {
  if (e.line.Cursor == 0) return;
  int c = e.line.Cursor - 1;
  while (c > 0 && e.line.LB[c] == kFiller) --c;
  e.line.Cursor = static_cast<uint16_t>(c);
  e.ScrollH();
}

void CharRight(Engine& e) {
  if (e.line.Cursor + 1 > kLastCursorCell) return;
  ++e.line.Cursor;
  e.ScrollH();
}

void WordLeft(Engine& e) {
  int c = e.line.Cursor - 1;
  while (c >= 0 && !WordChar(e, c)) --c;
  if (c < 0) {
    auto prev = e.text.PrevLine(e.text.CurLine);
    if (!prev) return;
    VerticalStep(e, *prev);
    e.line.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
    e.ScrollH();
    return;
  }
  while (c >= 0 && WordChar(e, c)) --c;
  e.line.Cursor = static_cast<uint16_t>(c + 1);
  e.ScrollH();
}

void WordRight(Engine& e) {
  const bool past = e.LastNonBlank() < e.line.Cursor;
  int c = e.line.Cursor;
  while (c < kLastCursorCell && WordChar(e, c)) ++c;
  bool first_line = true;
  while (true) {
    if (c < kLastCursorCell) {
      while (c < kLastCursorCell && !WordChar(e, c)) ++c;
      if (c < kLastCursorCell) {
        e.line.Cursor = static_cast<uint16_t>(c);
        e.ScrollH();
        return;
      }
      if (!past) {
        e.line.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
        e.ScrollH();
        return;
      }
    }
    // On to the next line that has a word; at the end of the text the cursor stays at
    // cell 0 of the line reached (or where it was on the line it started on).
    if (!e.text.NextLine(e.text.CurLine)) {
      if (!first_line) e.ScrollH();
      return;
    }
    first_line = false;
    e.StoreLine();  // the store may change the line's length: find the next line after it
    VerticalStep(e, *e.text.NextLine(e.text.CurLine));
    e.line.Cursor = 0;
    if (WordChar(e, 0)) {
      e.ScrollH();
      return;
    }
    c = 0;
  }
}

void LineUp(Engine& e) {
  auto prev = e.text.PrevLine(e.text.CurLine);
  if (!prev) return;
  VerticalStep(e, *prev);
}

void LineDown(Engine& e) {
  if (!e.text.NextLine(e.text.CurLine)) return;
  e.StoreLine();  // the store may shorten the line, so the next line is found after it
  VerticalStep(e, *e.text.NextLine(e.text.CurLine));
}

void ScrollUpCmd(Engine& e) {
  if (e.text.TopLine == kTextStart) return;
  e.StoreLine();
  const int h = TextRows(e);
  const int k = e.window.CursorRow - 1;
  VerticalStep(e, *e.text.PrevLine(e.text.TopLine));
  e.StoreLine();
  // Counted from the new top line, since storing the line above may have moved text.
  // The cursor line moves down one row; from row H - 1 it would leave the cursor rows.
  const int rows_down = k == h - 2 ? k : k + 1;
  VerticalStep(e, LinesForward(e, e.text.TopLine, rows_down));
}

void ScrollDownCmd(Engine& e) {
  e.StoreLine();
  const Pos from = e.text.CurLine;
  int moved = 0;
  const Pos bottom = LinesForward(e, e.text.TopLine, TextRows(e) - 1, &moved);
  if (moved < TextRows(e) - 1) return;  // the text ends above the bottom row
  VerticalStep(e, bottom);
  e.StoreLine();
  Pos back = from;
  if (back < e.text.TopLine) back = LinesForward(e, back, 1);
  VerticalStep(e, back);
}

void PageDown(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 1;
  e.text.TopLine = LinesForward(e, e.text.TopLine, n);
  e.text.CurLine = LinesForward(e, e.text.CurLine, n);
  e.ScrollV();
  e.RedrawAll();
}

void PageUp(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 1;
  e.text.TopLine = LinesBack(e, e.text.TopLine, n);
  e.text.CurLine = LinesBack(e, e.text.CurLine, n);
  e.ScrollV();
  e.RedrawAll();
}

void LineBegin(Engine& e) {
  e.line.Cursor = 0;
  e.ScrollH();
}

void LineEnd(Engine& e) {
  e.line.Cursor = static_cast<uint16_t>(e.LastNonBlank() + 1);
  e.ScrollH();
}

void ScreenTop(Engine& e) {
  if (e.text.CurLine == e.text.TopLine) return;
  VerticalStep(e, e.text.TopLine);
}

void ScreenBottom(Engine& e) {
  e.StoreLine();
  const int n = TextRows(e) - 2;
  VerticalStep(e, LinesForward(e, e.text.TopLine, n > 0 ? n : 0));
}

void FileBegin(Engine& e) {
  if (e.text.TopLine != kTextStart) e.RedrawAll();
  e.StoreLine();
  e.text.CurLine = e.text.TopLine = kTextStart;
  e.ScrollV();
  e.EnsureLineLoaded();
  e.line.Cursor = 0;
  e.ScrollH();
}

void FileEnd(Engine& e) {
  e.StoreLine();
  e.GotoText(e.text.TextEnd);
}

void PreviousPosition(Engine& e) {
  e.StoreLine();
  // A remembered line start can point into a line after a join.
  e.text.CurLine = e.text.LineStart(e.text.PrevPos2.line);
  e.line.Cursor = e.text.PrevPos2.cell;
  e.ScrollH();
  e.ScrollV();
  e.EnsureLineLoaded();
}

}  // namespace engine
