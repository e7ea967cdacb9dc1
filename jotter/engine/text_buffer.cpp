// The LineBuffer: the line under the cursor loaded into cells, stored back, its cells
// shifted and its tab fillers laid. The bytes of the text move only through the
// text-change primitive (text_change.h). Nothing here draws: a line too long for the
// LineBuffer is reported to the caller, which tells the user and redraws.
#include <algorithm>
#include <cstring>

#include "jotter/engine/engine_state.h"
#include "jotter/engine/text_change.h"

namespace engine {

namespace {

constexpr int kSplitCell = 242;               // a too-long line is broken before this cell
constexpr int kTooLongCell = kLineCells - 1;  // storing this cell means "too long"
constexpr uint8_t kBlockBeginInLine = 0x01;
constexpr uint8_t kBlockEndInLine = 0x02;

// Fillers that follow a TAB whose cell is at 1-based column `column`.
int FillersAfterTab(int column) { return 7 - ((column + 7) % 8); }

// Where the walk of a line ended: the cells written, the position after the line (after
// its CR), and whether the line fitted in the room.
struct LaidOut {
  int cells = 0;
  int end = 0;
  bool fits = true;
};

// Lays out the line at p in cells as the LineBuffer holds it: each byte in a cell, a TAB
// followed by filler cells up to the next multiple of 8, the CR as a space; the line ends
// at its CR, at an LF or at TextEnd. At most `room` cells are written. at_byte(p, cell)
// is called before each byte is looked at, the line's end included, and stored(cell,
// source) for each cell written: source is the offset in the line of the byte it shows,
// or -1 for a filler and the CR's space.
template <class AtByte, class Stored>
LaidOut LayOut(const Engine& e, Pos from, uint8_t* cells, int room, AtByte at_byte, Stored stored) {
  LaidOut out;
  int& cell = out.cells;
  int& p = out.end;
  p = from;
  auto store = [&](uint8_t b, int source = -1) {
    if (cell == room) return out.fits = false;
    stored(cell, source);
    cells[cell++] = b;
    return true;
  };
  for (;;) {
    at_byte(p, cell);
    const uint8_t b = e.text.buffer[p];
    if (b == kCR) {
      if (!store(' ')) return out;
      ++p;
      break;
    }
    if (b == kLF) break;
    if (!store(b, p - from)) return out;
    if (b == kTab) {
      for (int n = FillersAfterTab(cell); n > 0; --n) {
        if (!store(kFiller)) return out;
      }
    }
    if (++p >= e.text.TextEnd) break;
  }
  return out;
}

// Fills the LineBuffer from CurLine with the block marks that fall in it; false when
// the line needs the 250th cell.
bool ExpandLine(Engine& e) {
  e.line.LineLoaded = true;
  e.line.LBBlockBegin = e.line.LBBlockEnd = 0;
  e.line.LineBlockFlags = 0;
  auto mark = [&e](int p, int cell) {
    if (p == e.blocks.BlockBegin) {
      e.line.LBBlockBegin = static_cast<uint16_t>(cell);
      e.line.LineBlockFlags |= kBlockBeginInLine;
    }
    if (p == e.blocks.BlockEnd) {
      e.line.LBBlockEnd = static_cast<uint16_t>(cell);
      e.line.LineBlockFlags |= kBlockEndInLine;
    }
  };
  PlaceholderTable& placeholders = e.text.placeholders;
  placeholders.ClearCellSources();
  auto source = [&placeholders](int cell, int from) { placeholders.SetCellSource(cell, from); };
  const LaidOut line = LayOut(e, e.text.CurLine, e.line.LB.data(), kTooLongCell, mark, source);
  if (!line.fits) return false;
  e.line.LineTextLen = static_cast<uint8_t>(line.end - e.text.CurLine);
  if (line.end < e.blocks.BlockEnd) e.line.LBBlockEnd = kAfterLine;
  if (line.end < e.blocks.BlockBegin) e.line.LBBlockBegin = kAfterLine;
  std::fill(e.line.LB.begin() + line.cells, e.line.LB.begin() + kLineCells, ' ');
  return true;
}

}  // namespace

LineCells Engine::CellsOfLine(Pos p) const {
  LineCells out;
  out.cells.fill(' ');
  LayOut(
      *this, p, out.cells.data(), kLastTypingCell + 1, [](int, int) {}, [](int, int) {});
  for (int c = kLineCells - 1; c >= 0; --c) {
    if (out.cells[c] != ' ') {
      out.last_non_blank = c;
      break;
    }
  }
  return out;
}

LineLoad Engine::LoadLine() {
  const bool reload = line.LineLoaded;
  if (reload) SyncLineToHistory();
  if (!ExpandLine(*this)) {
    // The buffer holds only part of the line: it must never be stored. The cells before
    // the split point are filled, so LBToText can place the break.
    line.LineLoaded = false;
    return LineLoad::TooLong;
  }
  LineLoadedForHistory(reload);
  return LineLoad::Loaded;
}

void Engine::SplitTooLongLine() {
  try {
    InsertLineBreak(LBToText(kSplitCell));
  } catch (const AbandonSignal&) {
    line.LineSplitFailed = true;  // no room for the break: the text stays as it is
    throw;
  }
  ExpandLine(*this);
  // A line loaded before fitted the buffer: this one is loaded for the first time.
  LineLoadedForHistory(false);
}

void Engine::StoreLine() {
  if (!line.LineLoaded) return;
  const int e = LastNonBlank() + 1;
  if ((line.LineBlockFlags & kBlockBeginInLine) && line.LBBlockBegin > e) line.LBBlockBegin = e;
  if ((line.LineBlockFlags & kBlockEndInLine) && line.LBBlockEnd > e) line.LBBlockEnd = e;
  const StoredLine stored = LineAsStored(*this);
  SyncLineToHistory(stored.View());
  // The line's placeholders are rewritten with it, at the cells that still hold them.
  PlaceholderTable& placeholders = text.placeholders;
  const PlaceholderTable::LineCarry carry =
      placeholders.LiftLine(text.CurLine, line.LineTextLen, line.LB.data(), e, kFiller);
  try {
    ReplaceRecordedText(*this, text.CurLine, line.LineTextLen, stored.View());
  } catch (const AbandonSignal&) {
    placeholders.Unlift(carry);  // out of space: the text is as it was
    throw;
  }
  placeholders.LayLine(carry, text.CurLine);
  line.LineLoaded = false;
  // A block mark on a cell goes to the position that cell's text went to; on cell e, to
  // the CR.
  if (line.LineBlockFlags & kBlockBeginInLine) blocks.BlockBegin = LBToText(line.LBBlockBegin);
  if (line.LineBlockFlags & kBlockEndInLine) blocks.BlockEnd = LBToText(line.LBBlockEnd);
}

Pos Engine::LBToText(int cell, int* count) {
  int n = 0;
  const int end = std::clamp(cell, 0, kLineCells);
  for (int c = 0; c < end; ++c) {
    if (line.LB[c] != kFiller) ++n;
  }
  if (count != nullptr) *count = n;
  return static_cast<Pos>(text.CurLine + n);
}

Pos Engine::CursorTextPos() { return LBToText(std::min<int>(line.Cursor, LastNonBlank() + 1)); }

int Engine::LastNonBlank() const {
  // Eight cells at a time over the blanks that end most lines.
  constexpr uint64_t kBlanks = 0x2020202020202020ULL;
  int c = kLineCells - 1;
  for (; c >= 7; c -= 8) {
    uint64_t eight;
    std::memcpy(&eight, &line.LB[c - 7], sizeof eight);
    if (eight != kBlanks) break;
  }
  for (; c >= 0; --c) {
    if (line.LB[c] != ' ') return c;
  }
  return -1;
}

static bool MarkInLine(const Engine& e, uint8_t flag) {
  return (e.line.LineBlockFlags & flag) != 0;
}

void Engine::OpenCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  if (cell < kLastTypingCell) {
    std::memmove(&line.LB[cell + 1], &line.LB[cell], static_cast<size_t>(kLastTypingCell - cell));
  }
  line.LB[kLastCursorCell] = ' ';
  text.placeholders.OpenCell(cell);
  if (MarkInLine(*this, kBlockBeginInLine) && line.LBBlockBegin >= cell) ++line.LBBlockBegin;
  if (MarkInLine(*this, kBlockEndInLine) && line.LBBlockEnd >= cell) ++line.LBBlockEnd;
}

void Engine::CloseCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  for (int c = cell; c < kLineCells - 1; ++c) line.LB[c] = line.LB[c + 1];
  line.LB[kLineCells - 1] = ' ';
  text.placeholders.CloseCell(cell);
  if (MarkInLine(*this, kBlockBeginInLine) && line.LBBlockBegin > cell) --line.LBBlockBegin;
  if (MarkInLine(*this, kBlockEndInLine) && line.LBBlockEnd > cell) --line.LBBlockEnd;
}

// The first cell from `from` on that holds b; kLineCells when none does.
int Engine::FirstCellHolding(uint8_t b, int from) const {
  if (from >= kLineCells) return kLineCells;
  const void* found = std::memchr(&line.LB[from], b, static_cast<size_t>(kLineCells - from));
  return found ? static_cast<int>(static_cast<const uint8_t*>(found) - line.LB.data()) : kLineCells;
}

void Engine::Retab() {
  // Each CloseCell turns one filler into a trailing space, so this ends.
  for (int cell = FirstCellHolding(kFiller, 0); cell < kLineCells;
       cell = FirstCellHolding(kFiller, cell + 1)) {
    while (line.LB[cell] == kFiller) CloseCell(cell);
  }
  // A TAB in cell c starts at display column c + 1: every cell before it is one column.
  for (int cell = FirstCellHolding(kTab, 0); cell < kLineCells - 1;
       cell = FirstCellHolding(kTab, cell + 1)) {
    for (int n = FillersAfterTab(cell + 1); n > 0 && cell < kLastTypingCell; --n) {
      OpenCell(++cell);
      line.LB[cell] = kFiller;
    }
  }
}

Pos Engine::InsertLineBreak(Pos p) {
  ReplaceText(*this, p, 0, "\r\n");
  return static_cast<Pos>(p + 1);
}

void Engine::ClearWorkspace() {
  prompt.FindBuf = PromptBuffer{30};
  prompt.ReplaceBuf = PromptBuffer{30};
  prompt.OptionsBuf = PromptBuffer{10};
  prompt.BlockFileBuf = PromptBuffer{64};
  line.Cursor = 0;
  text.PrevPos1.cell = text.PrevPos2.cell = 0;
  window.RedrawRow = 1;
  video.DisplayOn = true;
  std::fill(line.LB.begin(), line.LB.begin() + kLineCells, ' ');
  line.LB[kLineCells] = kCR;
  line.LB[kLineCells + 1] = kLF;
  ResetPositions();
}

void Engine::ResetPositions() {
  blocks.BlockBegin = blocks.BlockEnd = kTextStart;
  blocks.Marker.fill(kTextStart);
  text.TopLine = text.CurLine = kTextStart;
  text.PrevPos1.line = text.PrevPos2.line = kTextStart;
  line.LineLoaded = false;
  prompt.MessageShown = false;
}

}  // namespace engine
