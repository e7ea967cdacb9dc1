// The editing commands: typing, line breaks, the tab key, the deletes, control
// characters and the mode toggles. All line edits happen in the line buffer; line
// breaks are added and removed in the text directly.
#include <algorithm>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

constexpr uint8_t kSpace = 0x20;

bool InsertMode(const Engine& e) { return (e.host.ModeFlags & kModeInsert) != 0; }

// The cells the loaded line would need if `count` copies of `ch` were put at `cell`
// (inserted, or overwriting that cell). Fillers are recomputed, since an insertion in
// front of a TAB can shrink or grow its fillers.
int WidthAfter(const Engine& e, int cell, uint8_t ch, int count, bool insert) {
  // One past the last cell that belongs to the line.
  const int end = std::max(e.LastNonBlank() + 1, cell + 1);
  const bool one_column = ch != kTab && ch != kFiller;
  if (one_column && e.FirstCellHolding(kTab, 0) >= end && e.FirstCellHolding(kFiller, 0) >= end) {
    return end + count - (insert ? 0 : 1);  // every cell is one column
  }
  int column = 0;
  auto add = [&column](uint8_t b) {
    if (b == kFiller) return;
    column = b == kTab ? (column / 8 + 1) * 8 : column + 1;
  };
  for (int c = 0; c < end; ++c) {
    if (c == cell) {
      for (int i = 0; i < count; ++i) add(ch);
      if (!insert) continue;
    }
    add(e.line.LB[c]);
  }
  return column;
}

// Whether the change keeps every character of the line within the usable cells.
bool Fits(const Engine& e, int cell, uint8_t ch, int count, bool insert) {
  return WidthAfter(e, cell, ch, count, insert) <= kLastTypingCell + 1;
}

// The tab fillers laid anew after a change of the loaded line, and the line shown again
// from the cursor's cell on.
void RetabAndRedraw(Engine& e) {
  e.Retab();
  e.DrawFromCell(e.line.Cursor);
}

// OpenCell drops cell 247. When a character stands there and the change fits, a TAB
// behind the cell is bound to shrink: take one of its fillers first (Retab redoes them).
void OpenCellKeepingText(Engine& e, int cell) {
  if (e.line.LB[kLastTypingCell] != kSpace && e.line.LB[kLastTypingCell] != kFiller) {
    for (int c = cell + 1; c < kLastTypingCell; ++c) {
      if (e.line.LB[c] == kFiller) {
        e.CloseCell(c);
        break;
      }
    }
  }
  e.OpenCell(cell);
}

}  // namespace

void TypeChar(Engine& e, uint8_t ch, const std::string& own) {
  e.SetModified();
  const bool insert = InsertMode(e);
  // Refused rather than letting a character fall off the end of a full line.
  if (e.line.Cursor >= kLastCursorCell || !Fits(e, e.line.Cursor, ch, 1, insert)) {
    e.Beep();
    return;
  }
  if (insert) {
    OpenCellKeepingText(e, e.line.Cursor);
  } else {
    // The character typed over is gone, even where the key types the placeholder's glyph.
    e.text.placeholders.SetCellSource(e.line.Cursor, -1);
  }
  e.line.LB[e.line.Cursor] = ch;
  // A cell typed over stands for nothing it stood for before.
  if (!own.empty()) {
    e.text.placeholders.SetCellTyped(e.line.Cursor, own);
  } else if (!insert) {
    e.text.placeholders.SetCellSource(e.line.Cursor, -1);
  }
  RetabAndRedraw(e);
  ++e.line.Cursor;
  e.ScrollH();
}

namespace {

int TextRows(const Engine& e) { return e.window.WinLastRow; }

// The text rows from `row` down move down one row; `row` is left blank.
void OpenRowAt(Engine& e, int row) {
  if (!e.video.DisplayOn || row > TextRows(e)) return;
  e.SetCursor(0, row);
  e.SelectAttr(kAttrText);
  e.ScrollDownAtRow();
  if (e.window.RedrawRow >= row && e.window.RedrawRow <= TextRows(e)) ++e.window.RedrawRow;
}

// The text rows from `row` down move up one row and the bottom row is drawn anew.
void CloseRowAt(Engine& e, int row) {
  if (!e.video.DisplayOn || row > TextRows(e)) return;
  e.SetCursor(0, row);
  e.SelectAttr(kAttrText);
  e.ScrollUpAtRow();
  if (e.window.RedrawRow > row && e.window.RedrawRow <= TextRows(e)) --e.window.RedrawRow;
  int moved = 0;
  Pos line = e.text.TopLine;
  for (; moved < TextRows(e) - 1; ++moved) {
    auto next = e.text.NextLine(line);
    if (!next) break;
    line = *next;
  }
  e.SetCursor(0, TextRows(e));
  e.SelectAttr(kAttrText);
  if (moved == TextRows(e) - 1) {
    e.DrawTextRow(line);
  } else {
    e.ClearRow();
  }
  e.PlaceCursor();
}

// Breaks the current line at the cursor (at its end when the cursor is right of it) and
// opens a window row for the new line.
void SplitLine(Engine& e, int row) {
  e.StoreLine();
  e.InsertLineBreak(e.CursorTextPos());
  OpenRowAt(e, row);
}

// The start of the next blank-separated word of the line above from `old`, or the end of
// that line when no word follows. Right of its end there is nothing to align with and
// the cursor stays.
int AlignmentCell(Engine& e, const LineCells& above, int old) {
  if (above.last_non_blank < old) return old;
  e.UseBlankDelimiters();
  int c = old;
  while (c < kLastCursorCell && !e.IsDelimiter(above.cells[c])) ++c;
  while (c < kLastCursorCell && e.IsDelimiter(above.cells[c])) ++c;
  e.UseWordDelimiters();
  return c < kLastCursorCell ? c : above.last_non_blank + 1;
}

// Moves the cursor under the next word of the line above; in insert mode the text at the
// cursor is pushed along with blanks.
void AlignWithLineAbove(Engine& e, bool insert) {
  auto above = e.text.PrevLine(e.text.CurLine);
  if (!above) return;
  const int old = e.line.Cursor;
  const int target = AlignmentCell(e, e.CellsOfLine(*above), old);
  if (insert && target > old) {
    const int count = target - old;
    if (!Fits(e, old, kSpace, count, true)) {
      e.Beep();
      return;
    }
    for (int i = 0; i < count; ++i) {
      OpenCellKeepingText(e, old);
      e.line.LB[old] = kSpace;
    }
    RetabAndRedraw(e);
  }
  e.line.Cursor = static_cast<uint16_t>(target);
  e.ScrollH();
  e.RedrawLine();
}

// Appends the next line at the cursor: the blanks up to the cursor join the line.
void JoinNextLine(Engine& e) {
  if (!e.text.NextLine(e.text.CurLine)) {
    e.StoreLine();
    e.EnsureLineLoaded();
    return;
  }
  e.PrepareInsert();  // InsertPos is now the CR that ends the line
  ReplaceText(e, e.blocks.InsertPos, 2, {});
  CloseRowAt(e, e.window.CursorRow + 1);
  e.EnsureLineLoaded();
}

// Shows a pending ^P where key prefixes are shown, unless a key is already waiting.
void ShowPendingCtrlP(Engine& e) {
  if (!e.video.DisplayOn || e.KeyAvailable()) return;
  e.SetCursor(0, 0);
  e.SelectAttr(kAttrText);
  e.SayPlain("^P");
  e.prompt.PrefixShown = 2;
  e.PlaceCursor();
}

}  // namespace

void NewLine(Engine& e) {
  if (!InsertMode(e)) {
    LineDown(e);
    LineBegin(e);
    return;
  }
  e.SetModified();
  SplitLine(e, e.window.CursorRow + 1);
  e.EnsureLineLoaded();
  e.StoreLine();  // drops the blanks that now end the first part
  e.text.CurLine = *e.text.NextLine(e.text.CurLine);
  e.line.Cursor = 0;
  e.ScrollH();
  e.ScrollV();
  e.EnsureLineLoaded();
  if (e.host.ModeFlags & kModeIndent) {
    const uint8_t first = e.At(*e.text.PrevLine(e.text.CurLine));
    if (first == kSpace || first == kFiller) AlignWithLineAbove(e, true);
  }
}

void InsertLine(Engine& e) {
  e.SetModified();
  SplitLine(e, e.window.CursorRow);
  const int below = e.window.CursorRow + 1;
  if (!e.video.DisplayOn || below > TextRows(e)) return;
  e.SetCursor(0, below);
  e.SelectAttr(kAttrText);
  e.DrawTextRow(*e.text.NextLine(e.text.CurLine));
  e.PlaceCursor();
}

void DeleteToLineEnd(Engine& e) {
  e.SetModified();
  if ((e.line.LineBlockFlags & 1) && e.line.LBBlockBegin > e.line.Cursor)
    e.line.LBBlockBegin = e.line.Cursor;
  if ((e.line.LineBlockFlags & 2) && e.line.LBBlockEnd > e.line.Cursor)
    e.line.LBBlockEnd = e.line.Cursor;
  for (int c = e.line.Cursor; c < kLineCells; ++c) e.line.LB[c] = kSpace;
  RetabAndRedraw(e);
}

void DeleteLine(Engine& e) {
  e.SetModified();
  e.line.Cursor = 0;
  e.ScrollH();
  DeleteToLineEnd(e);
  e.StoreLine();
  if (e.text.NextLine(e.text.CurLine)) {
    ReplaceText(e, e.text.CurLine, 2, {});  // the empty line's CR LF
    CloseRowAt(e, e.window.CursorRow);
  }
  e.EnsureLineLoaded();
}

void DeleteWord(Engine& e) {
  e.SetModified();
  if (e.LastNonBlank() < e.line.Cursor) {
    JoinNextLine(e);
    return;
  }
  const int c = e.line.Cursor;
  // Each loop is bounded by the line's cells, whatever the delimiter list holds.
  if (e.line.LB[c] == kSpace) {
    for (int n = 0; n < kLineCells && e.line.LB[c] == kSpace && c <= e.LastNonBlank(); ++n) {
      e.CloseCell(c);
    }
  } else if (e.IsDelimiter(e.line.LB[c])) {
    e.CloseCell(c);
  } else {
    for (int n = 0; n < kLineCells && !e.IsDelimiter(e.line.LB[c]); ++n) e.CloseCell(c);
  }
  e.ScrollH();
  RetabAndRedraw(e);
}

void DeleteChar(Engine& e) {
  e.SetModified();
  e.CloseCell(e.line.Cursor);
  e.ScrollH();
  RetabAndRedraw(e);
}

void DeleteCharLeft(Engine& e) {
  e.SetModified();
  int c = e.line.Cursor - 1;
  if (c < 0) {
    if (!e.text.PrevLine(e.text.CurLine)) return;
    LineUp(e);
    LineEnd(e);
    DeleteWord(e);
    return;
  }
  while (c > 0 && e.line.LB[c] == kFiller) {
    e.CloseCell(c);
    --c;
  }
  e.line.Cursor = static_cast<uint16_t>(c);
  e.CloseCell(c);
  e.ScrollH();
  RetabAndRedraw(e);
}

void Tab(Engine& e) {
  e.SetModified();
  if (e.host.ModeFlags & kModeTabMode) {
    TypeChar(e, kTab);
    return;
  }
  AlignWithLineAbove(e, InsertMode(e));
}

void InsertControlChar(Engine& e) {
  ShowPendingCtrlP(e);
  const uint8_t k = e.GetKey();
  if (k == kSpace) return;
  if (k == 0) {
    e.GetKey();  // an extended key: its scan code must not arrive as typing
    return;
  }
  // A CR or LF inside a line would end it there at the next load; a ^Z would end the
  // saved file there.
  if (k == keys::Ctrl('M') || k == keys::Ctrl('J') || k == keys::Ctrl('Z')) {
    e.Beep();
    return;
  }
  TypeChar(e, k, e.KeyOwnCharacter(k));
}

namespace {

void ToggleMode(Engine& e, uint16_t bit) {
  e.host.ModeFlags ^= bit;
  e.prompt.StatusValid = false;
}

}  // namespace

// ---- Pastes.

namespace {

// Mode bits set and cleared for the length of a scope.
class ModeScope {
 public:
  ModeScope(Engine& e, uint16_t set, uint16_t clear)
      : e_(e), bits_(set | clear), saved_(e.host.ModeFlags & (set | clear)) {
    e.host.ModeFlags = static_cast<uint16_t>((e.host.ModeFlags | set) & ~clear);
  }
  ~ModeScope() { e_.host.ModeFlags = static_cast<uint16_t>((e_.host.ModeFlags & ~bits_) | saved_); }
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;

 private:
  Engine& e_;
  uint16_t bits_, saved_;
};

// The text bytes the loaded line adds when it is stored.
int LineGrowth(Engine& e) {
  if (!e.line.LineLoaded) return 0;
  int chars = 0;
  e.LBToText(e.LastNonBlank() + 1, &chars);
  return chars + 1 - e.line.LineTextLen;
}

// The bytes one typed character adds: the blanks up to a cursor right of the line's end
// join the line with it.
int TypingGrowth(Engine& e) {
  const int last = e.LastNonBlank();
  if (e.line.Cursor > last) return e.line.Cursor - last;
  return InsertMode(e) ? 1 : 0;
}

// A paste stops where the text is full, keeping what fitted; the rest of it is dropped,
// not typed after the Esc.
void RequireRoom(Engine& e, int extra) {
  if (e.text.TextEnd + LineGrowth(e) + extra <= e.text.TextLimit) return;
  e.pc.DiscardPaste();
  e.FailWithMessage("ERROR: Out of space");
}

void PastedNewLine(Engine& e) {
  RequireRoom(e, InsertMode(e) ? 2 : 0);
  ModeScope no_indent(e, 0, kModeIndent);  // pasted indentation must not pile up
  NewLine(e);
}

// Makes room for a pasted character in a full line: the text behind the cursor goes to
// a line of its own, then, if need be, the paste goes on in a new line.
void BreakFullLine(Engine& e, uint8_t ch) {
  auto fits = [&] {
    return e.line.Cursor < kLastCursorCell && Fits(e, e.line.Cursor, ch, 1, InsertMode(e));
  };
  if (fits()) return;
  if (e.LastNonBlank() >= e.line.Cursor) {
    RequireRoom(e, 2);
    InsertLine(e);
    e.EnsureLineLoaded();
    if (fits()) return;
  }
  RequireRoom(e, 2);
  ModeScope plain_break(e, kModeInsert, kModeIndent);
  NewLine(e);
}

void PasteChar(Engine& e, uint8_t ch, const std::string& own) {
  BreakFullLine(e, ch);
  RequireRoom(e, TypingGrowth(e));
  TypeChar(e, ch, own);
}

}  // namespace

void PasteKey(Engine& e, uint8_t key, const std::string& own) {
  try {
    if (key == keys::Ctrl('M')) {
      PastedNewLine(e);
    } else if (key == kTab && !(e.host.ModeFlags & kModeTabMode)) {
      RequireRoom(e, 0);
      Tab(e);
    } else if (key == kTab || (key >= kSpace && key != 0x7F)) {
      PasteChar(e, key, own);
    }
  } catch (const AbandonSignal&) {
    e.pc.DiscardPaste();
    throw;
  }
}

void ToggleInsert(Engine& e) { ToggleMode(e, kModeInsert); }
void ToggleIndent(Engine& e) { ToggleMode(e, kModeIndent); }
void ToggleTabMode(Engine& e) { ToggleMode(e, kModeTabMode); }
}  // namespace engine
