// Window follow: where the window stands over the text after the cursor moved (top
// line, cursor row, horizontal scroll), and GotoText, which puts the cursor on a text
// position. Rows are moved with BIOS scrolls of the window's text area only; the rest
// is marked for the screen's pending-row drawing.
#include <algorithm>

#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

// Below this many text rows the cursor row and the row under it cannot both exist:
// such windows keep the cursor line on row 1 and never scroll rows.
constexpr int kMinFollowRows = 3;

// Lines from `from` forward to `to`, counting at most `cap`; cap + 1 when `to` is
// further away or is not a line start reached by the walk.
int StepsBetween(Engine& e, Pos from, Pos to, int cap) {
  int steps = 0;
  Pos q = from;
  while (q < to && steps <= cap) {
    const auto next = e.NextLine(q);
    if (!next) break;
    q = *next;
    ++steps;
  }
  return q == to && steps <= cap ? steps : cap + 1;
}

Pos StepForward(Engine& e, Pos from, int lines) {
  for (; lines > 0; --lines) {
    const auto next = e.NextLine(from);
    if (!next) break;
    from = *next;
  }
  return from;
}

// Moves the window's text rows up (lines > 0) or down (lines < 0), blanking in the
// text attribute; clipped to the screen.
void MoveTextRows(Engine& e, int lines) {
  const int top = e.WinTop + 1;
  const int bottom = std::min(e.WinTop + e.WinLastRow, platform::ScreenImage::kRows - 1);
  const int left = e.WinLeft;
  const int right = std::min(e.WinLeft + e.WinLastCol, e.pc.Columns() - 1);
  if (top > bottom || left > right) return;
  const uint8_t attr = e.AttributeSet[kAttrText];
  if (lines > 0) {
    e.pc.ScrollUp(lines, attr, top, left, bottom, right);
  } else {
    e.pc.ScrollDown(-lines, attr, top, left, bottom, right);
  }
}

// The cursor line lies before the top line: it becomes the top line.
void FollowUp(Engine& e) {
  const int d = StepsBetween(e, e.CurLine, e.TopLine, 2);
  e.TopLine = e.CurLine;
  e.CursorRow = 1;
  if (d > 2 || d >= e.WinLastRow) {
    e.RedrawAll();
    return;
  }
  MoveTextRows(e, -d);
  if (e.LineLoaded) e.RedrawLine();
  if (d == 2) e.RedrawAll();
}

// Row h (under the cursor row) shows the line after the cursor line, or is blank.
void DrawRowBelowCursor(Engine& e) {
  e.SetCursor(0, e.WinLastRow);
  e.SelectAttr(kAttrText);
  if (const auto next = e.NextLine(e.CurLine)) {
    e.DrawTextRow(*next);
  } else {
    e.ClearRow();
  }
}

// The cursor line lies after the top line.
void FollowDown(Engine& e) {
  const int h = e.WinLastRow;
  const int r = 1 + StepsBetween(e, e.TopLine, e.CurLine, h);
  if (r <= h - 1) {
    e.CursorRow = static_cast<uint8_t>(r);
    return;
  }
  const int k = r - h + 1;
  if (r <= h + 1 && e.RedrawRow > k) {
    e.TopLine = StepForward(e, e.TopLine, k);
    MoveTextRows(e, k);
    e.RedrawRow = static_cast<uint8_t>(e.RedrawRow - k);
    e.CursorRow = static_cast<uint8_t>(h - 1);
    DrawRowBelowCursor(e);
    return;
  }
  int back = 0;
  Pos top = e.CurLine;
  for (; back < h - 2; ++back) {
    const auto prev = e.PrevLine(top);
    if (!prev) break;
    top = *prev;
  }
  e.TopLine = top;
  e.CursorRow = static_cast<uint8_t>(back + 1);
  e.RedrawAll();
}

}  // namespace

void Engine::ScrollV() {
  if (DisplayOn == 0) return;
  if (TopLine < kTextStart) TopLine = kTextStart;
  if (CurLine == TopLine) {
    CursorRow = std::min<uint8_t>(1, WinLastRow);
    return;
  }
  if (WinLastRow < kMinFollowRows) {
    // A window without text rows keeps the cursor line on its prompt row, the only
    // row it has, rather than on a row below the window.
    TopLine = CurLine;
    CursorRow = std::min<uint8_t>(1, WinLastRow);
    RedrawAll();
    return;
  }
  if (CurLine < TopLine) {
    FollowUp(*this);
  } else {
    FollowDown(*this);
  }
}

void Engine::ScrollH() {
  // A one-column window still holds the cursor in its only column.
  const int w = std::max<int>(WinLastCol, 1);
  const int c = Cursor;
  if (c >= HScroll && c < HScroll + w) {
    CursorCol = static_cast<uint8_t>(c - HScroll);
    return;
  }
  if (c < HScroll) {
    HScroll = static_cast<uint8_t>(c);
    CursorCol = 0;
  } else {
    HScroll = static_cast<uint8_t>(c - w + 1);
    CursorCol = static_cast<uint8_t>(w - 1);
  }
  if (LineLoaded) RedrawLine();
  RedrawAll();
}

void Engine::GotoText(Pos p) {
  StoreLine();
  // The CR that ends the last line.
  const Pos last = std::max<Pos>(static_cast<Pos>(TextEnd - 1), kTextStart);
  p = std::clamp(p, kTextStart, last);
  CurLine = LineStart(p);
  ScrollV();
  EnsureLineLoaded();
  // The cell right after the (p - CurLine)-th real cell; fillers are not counted.
  const int wanted = p - CurLine;
  int cell = 0;
  for (int seen = 0; seen < wanted && cell < kLineCells; ++cell) {
    if (LB[cell] != kFiller) ++seen;
  }
  Cursor = static_cast<uint16_t>(std::min(cell, kLastCursorCell));
  ScrollH();
}

}  // namespace engine
