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
    const auto next = e.text.NextLine(q);
    if (!next) break;
    q = *next;
    ++steps;
  }
  return q == to && steps <= cap ? steps : cap + 1;
}

Pos StepForward(Engine& e, Pos from, int lines) {
  for (; lines > 0; --lines) {
    const auto next = e.text.NextLine(from);
    if (!next) break;
    from = *next;
  }
  return from;
}

// The line `lines` lines before `line`, or the first; `back`: how many it went.
Pos LinesBack(Engine& e, Pos line, int lines, int& back) {
  for (back = 0; back < lines; ++back) {
    const auto prev = e.text.PrevLine(line);
    if (!prev) break;
    line = *prev;
  }
  return line;
}

// Moves the window's text rows up (lines > 0) or down (lines < 0), blanking in the
// text attribute; clipped to the screen.
void MoveTextRows(Engine& e, int lines) {
  const int top = e.window.WinTop + 1;
  const int bottom =
      std::min(e.window.WinTop + e.window.WinLastRow, platform::ScreenImage::kRows - 1);
  const int left = e.window.WinLeft;
  const int right = std::min(e.window.WinLeft + e.window.WinLastCol, e.pc.Columns() - 1);
  if (top > bottom || left > right) return;
  const uint8_t attr = e.video.AttributeSet[kAttrText];
  if (lines > 0) {
    e.pc.ScrollUp(lines, attr, top, left, bottom, right);
  } else {
    e.pc.ScrollDown(-lines, attr, top, left, bottom, right);
  }
}

// The cursor line lies before the top line: it becomes the top line.
void FollowUp(Engine& e) {
  const int d = StepsBetween(e, e.text.CurLine, e.text.TopLine, 2);
  e.text.TopLine = e.text.CurLine;
  e.window.CursorRow = 1;
  if (d > 2 || d >= e.window.WinLastRow) {
    e.RedrawAll();
    return;
  }
  MoveTextRows(e, -d);
  if (e.line.LineLoaded) e.RedrawLine();
  if (d == 2) e.RedrawAll();
}

// Row h (under the cursor row) shows the line after the cursor line, or is blank.
void DrawRowBelowCursor(Engine& e) {
  e.SetCursor(0, e.window.WinLastRow);
  e.SelectAttr(kAttrText);
  if (const auto next = e.text.NextLine(e.text.CurLine)) {
    e.DrawTextRow(*next);
  } else {
    e.ClearRow();
  }
}

// The cursor line lies after the top line.
void FollowDown(Engine& e) {
  const int h = e.window.WinLastRow;
  const int r = 1 + StepsBetween(e, e.text.TopLine, e.text.CurLine, h);
  if (r <= h - 1) {
    e.window.CursorRow = static_cast<uint8_t>(r);
    return;
  }
  const int k = r - h + 1;
  if (r <= h + 1 && e.window.RedrawRow > k) {
    e.text.TopLine = StepForward(e, e.text.TopLine, k);
    MoveTextRows(e, k);
    e.window.RedrawRow = static_cast<uint8_t>(e.window.RedrawRow - k);
    e.window.CursorRow = static_cast<uint8_t>(h - 1);
    DrawRowBelowCursor(e);
    return;
  }
  int back = 0;
  e.text.TopLine = LinesBack(e, e.text.CurLine, h - 2, back);
  e.window.CursorRow = static_cast<uint8_t>(back + 1);
  e.RedrawAll();
}

}  // namespace

void Engine::ScrollV() {
  if (!video.DisplayOn) return;
  if (text.TopLine < kTextStart) text.TopLine = kTextStart;
  if (text.CurLine == text.TopLine) {
    window.CursorRow = std::min<uint8_t>(1, window.WinLastRow);
    return;
  }
  if (window.WinLastRow < kMinFollowRows) {
    // A window without text rows keeps the cursor line on its prompt row, the only
    // row it has, rather than on a row below the window.
    text.TopLine = text.CurLine;
    window.CursorRow = std::min<uint8_t>(1, window.WinLastRow);
    RedrawAll();
    return;
  }
  if (text.CurLine < text.TopLine) {
    FollowUp(*this);
  } else {
    FollowDown(*this);
  }
}

Pos Engine::FollowedTopLine(Pos top, Pos line) {
  const int h = window.WinLastRow;
  top = std::max(top, kTextStart);
  if (line == top) return top;
  if (h < kMinFollowRows || line < top) return line;
  if (1 + StepsBetween(*this, top, line, h) <= h - 1) return top;
  int back = 0;
  return LinesBack(*this, line, h - 2, back);
}

void Engine::ScrollH() {
  // A one-column window still holds the cursor in its only column.
  const int w = std::max<int>(window.WinLastCol, 1);
  const int c = line.Cursor;
  if (c >= window.HScroll && c < window.HScroll + w) {
    window.CursorCol = static_cast<uint8_t>(c - window.HScroll);
    return;
  }
  if (c < window.HScroll) {
    window.HScroll = static_cast<uint8_t>(c);
    window.CursorCol = 0;
  } else {
    window.HScroll = static_cast<uint8_t>(c - w + 1);
    window.CursorCol = static_cast<uint8_t>(w - 1);
  }
  if (line.LineLoaded) RedrawLine();
  RedrawAll();
}

void Engine::GotoText(Pos p) {
  StoreLine();
  // The CR that ends the last line.
  const Pos last = std::max<Pos>(static_cast<Pos>(text.TextEnd - 1), kTextStart);
  p = std::clamp(p, kTextStart, last);
  text.CurLine = text.LineStart(p);
  ScrollV();
  EnsureLineLoaded();
  // The cell right after the (p - CurLine)-th real cell; fillers are not counted.
  const int wanted = p - text.CurLine;
  int cell = 0;
  for (int seen = 0; seen < wanted && cell < kLineCells; ++cell) {
    if (line.LB[cell] != kFiller) ++seen;
  }
  line.Cursor = static_cast<uint16_t>(std::min(cell, kLastCursorCell));
  ScrollH();
}

}  // namespace engine
