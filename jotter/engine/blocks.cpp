// The four place markers and the marked block: setting and jumping to markers, marking
// the block's ends or the word at the cursor, showing and hiding it, and copying, moving
// and deleting it. The marks follow text changes through the text-change primitive.
#include <string>

#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

constexpr uint8_t kBeginInLine = 0x01;
constexpr uint8_t kEndInLine = 0x02;

bool BlockShown(const Engine& e) { return (e.ModeFlags & kModeBlockShown) != 0; }
bool BlockValid(const Engine& e) { return e.BlockBegin < e.BlockEnd; }

// The whole window, including the current line, which the pending-row pass skips.
void RedrawWindow(Engine& e) {
  e.RedrawAll();
  if (e.LineLoaded) e.RedrawLine();
}

// The line is stored first: storing moves every marker behind the line's start by the
// line's change in length, which would carry a marker taken from the unstored line off
// its place. The line buffer still holds the line afterwards, so the cursor maps as before.
void SetMarker(Engine& e, int n) {
  e.StoreLine();
  e.Marker[n] = e.CursorTextPos();
}

// The target is read after StoreLine, which may move it.
void JumpToMarker(Engine& e, int n) {
  e.StoreLine();
  e.GotoText(e.Marker[n]);
}

// Sets one block mark on the cursor's cell; StoreLine later turns it into a position.
void MarkAtCursor(Engine& e, bool end) {
  const uint8_t flag = end ? kEndInLine : kBeginInLine;
  if (end) {
    e.LBBlockEnd = e.Cursor;
    e.BlockEnd = e.CurLine;
  } else {
    e.LBBlockBegin = e.Cursor;
    e.BlockBegin = e.CurLine;
  }
  const bool was_in_line = (e.LineBlockFlags & flag) != 0;
  e.LineBlockFlags |= flag;
  if (!BlockShown(e)) {
    e.ModeFlags |= kModeBlockShown;
    RedrawWindow(e);
  } else if (!was_in_line) {
    RedrawWindow(e);
  } else {
    e.RedrawLine();
  }
}

// Copy and move insert at the cursor only when a shown, valid block lies wholly
// before or after it (the cursor on either end counts as outside).
bool PrepareBlockInsert(Engine& e) {
  if (!BlockShown(e)) return false;
  e.PrepareInsert();
  if (!BlockValid(e)) return false;
  return !(e.BlockBegin < e.InsertPos && e.InsertPos < e.BlockEnd);
}

// Puts a copy of the block at InsertPos; returns where the original block now starts.
// Whichever side of the copy it lies on, it ends at BlockEnd.
Pos InsertBlockCopy(Engine& e) {
  e.SetModified();
  const auto length = static_cast<uint16_t>(e.BlockEnd - e.BlockBegin);
  const std::string block(e.T() + e.BlockBegin, e.T() + e.BlockEnd);
  ReplaceText(e, e.InsertPos, 0, block);
  const auto source = static_cast<Pos>(e.BlockEnd - length);
  e.BlockBegin = e.InsertPos;
  e.BlockEnd = static_cast<Pos>(e.InsertPos + length);
  return source;
}

// Line starts that a deletion left in mid-line go back to their line's start.
void KeepLineStarts(Engine& e) {
  e.TopLine = e.LineStart(e.TopLine);
  e.PrevPos1.line = e.LineStart(e.PrevPos1.line);
  e.PrevPos2.line = e.LineStart(e.PrevPos2.line);
}

}  // namespace

void Engine::PrepareInsert() {
  EnsureLineLoaded();
  const int cursor = Cursor;
  const int text_end_cell = LastNonBlank() + 1;
  StoreLine();
  if (cursor > text_end_cell) {
    // The stored line ends at its CR: put blanks before it up to the cursor's cell.
    int count = 0;
    const Pos cr = LBToText(text_end_cell, &count);
    ReplaceText(*this, cr, 0, std::string(static_cast<size_t>(cursor - text_end_cell), ' '));
  }
  InsertPos = LBToText(cursor);
}

void MoveToBlockTop(Engine& e) {
  e.StoreLine();
  e.GotoText(e.BlockBegin);
}

void MoveToBlockBottom(Engine& e) {
  e.StoreLine();
  e.GotoText(e.BlockEnd);
}

void JumpToMarker0(Engine& e) { JumpToMarker(e, 0); }
void JumpToMarker1(Engine& e) { JumpToMarker(e, 1); }
void JumpToMarker2(Engine& e) { JumpToMarker(e, 2); }
void JumpToMarker3(Engine& e) { JumpToMarker(e, 3); }

void MarkBlockBegin(Engine& e) { MarkAtCursor(e, false); }
void MarkBlockEnd(Engine& e) { MarkAtCursor(e, true); }

void MarkWord(Engine& e) {
  WordRight(e);
  WordLeft(e);
  e.EnsureLineLoaded();
  int cell = e.Cursor;
  while (cell < kLastCursorCell && !e.IsDelimiter(e.LB[cell])) ++cell;
  e.Cursor = static_cast<uint16_t>(cell);
  e.ScrollH();
  MarkAtCursor(e, true);
  WordLeft(e);
  e.EnsureLineLoaded();
  MarkAtCursor(e, false);
}

void HideBlock(Engine& e) {
  e.ModeFlags ^= kModeBlockShown;
  e.StatusValid = false;
  RedrawWindow(e);
}

void SetMarker0(Engine& e) { SetMarker(e, 0); }
void SetMarker1(Engine& e) { SetMarker(e, 1); }
void SetMarker2(Engine& e) { SetMarker(e, 2); }
void SetMarker3(Engine& e) { SetMarker(e, 3); }

void CopyBlock(Engine& e) {
  if (!PrepareBlockInsert(e)) return;
  InsertBlockCopy(e);
  e.ScrollV();
  e.RedrawAll();
  e.EnsureLineLoaded();
  RedrawWindow(e);
}

void MoveBlock(Engine& e) {
  if (!PrepareBlockInsert(e)) return;
  const auto length = static_cast<int>(e.BlockEnd - e.BlockBegin);
  // The copy may not fit and abandon the move, so the top line leaves the old block
  // only once the copy stands: an abandoned move keeps the window as it was.
  const Pos old_block = InsertBlockCopy(e);
  const auto old_end = static_cast<Pos>(old_block + length);
  if (old_block <= e.TopLine && e.TopLine < old_end) e.TopLine = old_end;
  ReplaceText(e, old_block, length, {});
  KeepLineStarts(e);
  e.GotoText(e.BlockBegin);
  RedrawWindow(e);
}

void DeleteBlock(Engine& e) {
  e.StoreLine();
  if (!BlockShown(e) || e.BlockEnd < e.BlockBegin) return;
  e.SetModified();
  e.CurLine = e.LineStart(e.BlockBegin);
  if (e.BlockBegin < e.PrevPos1.line && e.PrevPos1.line < e.BlockEnd) {
    e.PrevPos1.line = e.CurLine;
  }
  e.ScrollV();
  const auto length = static_cast<int>(e.BlockEnd - e.BlockBegin);
  ReplaceText(e, e.BlockBegin, length, {});
  e.BlockBegin = e.BlockEnd = e.CurLine;
  KeepLineStarts(e);
  e.RedrawAll();
  e.EnsureLineLoaded();
  RedrawWindow(e);
}

}  // namespace engine
