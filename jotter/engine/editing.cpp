// The editing commands: typing, line breaks, the tab key, the deletes, control
// characters and the mode toggles. All line edits happen in the line buffer; line
// breaks are added and removed in the text directly.
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

namespace {

constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kCtrlJ = 0x0A;
constexpr uint8_t kCtrlM = 0x0D;

bool InsertMode(const Engine& e) { return (e.ModeFlags & kModeInsert) != 0; }

// The cells the loaded line would need if `count` copies of `ch` were put at `cell`
// (inserted, or overwriting that cell). Fillers are recomputed, since an insertion in
// front of a TAB can shrink or grow its fillers.
int WidthAfter(const Engine& e, int cell, uint8_t ch, int count, bool insert) {
  int end = 0;  // one past the last cell that belongs to the line
  for (int c = 0; c < kLineCells; ++c) {
    if (e.LB[c] != kSpace) end = c + 1;
  }
  if (end < cell + 1) end = cell + 1;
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
    add(e.LB[c]);
  }
  return column;
}

// Whether the change keeps every character of the line within the usable cells.
bool Fits(const Engine& e, int cell, uint8_t ch, int count, bool insert) {
  return WidthAfter(e, cell, ch, count, insert) <= kLastTypingCell + 1;
}

}  // namespace

void TypeChar(Engine& e, uint8_t ch) {
  e.SetModified();
  const bool insert = InsertMode(e);
  // Refused rather than letting a character fall off the end of a full line.
  if (e.Cursor >= kLastCursorCell || !Fits(e, e.Cursor, ch, 1, insert)) {
    e.Beep();
    return;
  }
  if (insert) e.OpenCell(e.Cursor);
  e.LB[e.Cursor] = ch;
  e.Retab();
  ++e.Cursor;
  e.ScrollH();
}

void NewLine(Engine&) {}
void ToggleInsert(Engine&) {}
void InsertLine(Engine&) {}
void DeleteLine(Engine&) {}
void DeleteToLineEnd(Engine&) {}
void DeleteWord(Engine&) {}
void DeleteChar(Engine&) {}
void DeleteCharLeft(Engine&) {}
void Tab(Engine&) {}
void ToggleIndent(Engine&) {}
void ToggleTabMode(Engine&) {}
void InsertControlChar(Engine&) {}

}  // namespace engine
