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

bool BlockShown(const Engine& e) { return (e.host.ModeFlags & kModeBlockShown) != 0; }
bool BlockValid(const Engine& e) { return e.blocks.BlockBegin < e.blocks.BlockEnd; }

// The whole window, including the current line, which the pending-row pass skips.
void RedrawWindow(Engine& e) {
  e.RedrawAll();
  if (e.line.LineLoaded) e.RedrawLine();
}

// The line is stored first: storing moves every marker behind the line's start by the
// line's change in length, which would carry a marker taken from the unstored line off
// its place. The line buffer still holds the line afterwards, so the cursor maps as before.
void SetMarker(Engine& e, int n) {
  e.StoreLine();
  e.blocks.Marker[n] = e.CursorTextPos();
}

// The target is read after StoreLine, which may move it.
void JumpToMarker(Engine& e, int n) {
  e.StoreLine();
  e.GotoText(e.blocks.Marker[n]);
}

// Sets one block mark on the cursor's cell; StoreLine later turns it into a position.
void MarkAtCursor(Engine& e, bool end) {
  const uint8_t flag = end ? kEndInLine : kBeginInLine;
  if (end) {
    e.line.LBBlockEnd = e.line.Cursor;
    e.blocks.BlockEnd = e.text.CurLine;
  } else {
    e.line.LBBlockBegin = e.line.Cursor;
    e.blocks.BlockBegin = e.text.CurLine;
  }
  const bool was_in_line = (e.line.LineBlockFlags & flag) != 0;
  e.line.LineBlockFlags |= flag;
  if (!BlockShown(e)) {
    e.host.ModeFlags |= kModeBlockShown;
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
  return !(e.blocks.BlockBegin < e.blocks.InsertPos && e.blocks.InsertPos < e.blocks.BlockEnd);
}

// Puts a copy of the block at InsertPos; returns where the original block now starts.
// Whichever side of the copy it lies on, it ends at BlockEnd.
Pos InsertBlockCopy(Engine& e) {
  e.SetModified();
  const auto length = static_cast<uint16_t>(e.blocks.BlockEnd - e.blocks.BlockBegin);
  const std::string block(e.T() + e.blocks.BlockBegin, e.T() + e.blocks.BlockEnd);
  ReplaceText(e, e.blocks.InsertPos, 0, block);
  const auto source = static_cast<Pos>(e.blocks.BlockEnd - length);
  e.blocks.BlockBegin = e.blocks.InsertPos;
  e.blocks.BlockEnd = static_cast<Pos>(e.blocks.InsertPos + length);
  return source;
}

// Line starts that a deletion left in mid-line go back to their line's start.
void KeepLineStarts(Engine& e) {
  e.text.TopLine = e.text.LineStart(e.text.TopLine);
  e.text.PrevPos1.line = e.text.LineStart(e.text.PrevPos1.line);
  e.text.PrevPos2.line = e.text.LineStart(e.text.PrevPos2.line);
}

}  // namespace

void Engine::PrepareInsert() {
  EnsureLineLoaded();
  const int cursor = line.Cursor;
  const int text_end_cell = LastNonBlank() + 1;
  StoreLine();
  if (cursor > text_end_cell) {
    // The stored line ends at its CR: put blanks before it up to the cursor's cell.
    int count = 0;
    const Pos cr = LBToText(text_end_cell, &count);
    ReplaceText(*this, cr, 0, std::string(static_cast<size_t>(cursor - text_end_cell), ' '));
  }
  blocks.InsertPos = LBToText(cursor);
}

void MoveToBlockTop(Engine& e) {
  e.StoreLine();
  e.GotoText(e.blocks.BlockBegin);
}

void MoveToBlockBottom(Engine& e) {
  e.StoreLine();
  e.GotoText(e.blocks.BlockEnd);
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
  int cell = e.line.Cursor;
  while (cell < kLastCursorCell && !e.IsDelimiter(e.line.LB[cell])) ++cell;
  e.line.Cursor = static_cast<uint16_t>(cell);
  e.ScrollH();
  MarkAtCursor(e, true);
  WordLeft(e);
  e.EnsureLineLoaded();
  MarkAtCursor(e, false);
}

void HideBlock(Engine& e) {
  e.host.ModeFlags ^= kModeBlockShown;
  e.prompt.StatusValid = false;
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
  const auto length = static_cast<int>(e.blocks.BlockEnd - e.blocks.BlockBegin);
  // The copy may not fit and abandon the move, so the top line leaves the old block
  // only once the copy stands: an abandoned move keeps the window as it was.
  const Pos old_block = InsertBlockCopy(e);
  const auto old_end = static_cast<Pos>(old_block + length);
  // A moved placeholder still stands for its character; only a copy loses it.
  PlaceholderTable& placeholders = e.text.placeholders;
  placeholders.Add(placeholders.Within(old_block, old_end), e.blocks.BlockBegin);
  if (old_block <= e.text.TopLine && e.text.TopLine < old_end) e.text.TopLine = old_end;
  ReplaceText(e, old_block, length, {});
  KeepLineStarts(e);
  e.GotoText(e.blocks.BlockBegin);
  RedrawWindow(e);
}

void DeleteBlock(Engine& e) {
  e.StoreLine();
  if (!BlockShown(e) || e.blocks.BlockEnd < e.blocks.BlockBegin) return;
  e.SetModified();
  e.text.CurLine = e.text.LineStart(e.blocks.BlockBegin);
  if (e.blocks.BlockBegin < e.text.PrevPos1.line && e.text.PrevPos1.line < e.blocks.BlockEnd) {
    e.text.PrevPos1.line = e.text.CurLine;
  }
  e.ScrollV();
  const auto length = static_cast<int>(e.blocks.BlockEnd - e.blocks.BlockBegin);
  ReplaceText(e, e.blocks.BlockBegin, length, {});
  e.blocks.BlockBegin = e.blocks.BlockEnd = e.text.CurLine;
  KeepLineStarts(e);
  e.RedrawAll();
  e.EnsureLineLoaded();
  RedrawWindow(e);
}

}  // namespace engine
