// The text buffer: line navigation, the LineBuffer (load, store, cell shifts, tab
// fillers), the capacity check and the tracking of every remembered position. The bytes
// themselves move only through the text-change primitive (text_change.cpp).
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

struct LineTooLong {};

}  // namespace

Pos Engine::LineStart(Pos p) {
  for (int q = p; q > kTextStart; --q) {
    if (buffer[q - 1] == kLF) return static_cast<Pos>(q);
  }
  return kTextStart;
}

std::optional<Pos> Engine::NextLine(Pos p) {
  const uint8_t* begin = T() + p;
  const uint8_t* end = T() + TextEnd;
  if (begin >= end) return std::nullopt;
  const void* lf = std::memchr(begin, kLF, static_cast<size_t>(end - begin));
  if (lf == nullptr) return std::nullopt;
  return static_cast<Pos>(static_cast<const uint8_t*>(lf) - T() + 1);
}

std::optional<Pos> Engine::PrevLine(Pos s) {
  if (s < kTextStart + 2) return std::nullopt;
  for (int q = s - 2; q >= kTextStart; --q) {
    if (buffer[q] == kLF) return static_cast<Pos>(q + 1);
  }
  return kTextStart;
}

// Fills the LineBuffer from CurLine; throws LineTooLong when the 250th cell is needed.
static void ExpandLine(Engine& e) {
  e.LineLoaded = true;
  e.LineTextLen = 0;
  e.LBBlockBegin = e.LBBlockEnd = 0;
  e.LineBlockFlags = 0;
  int column = 0;
  int cell = 0;
  int p = e.CurLine;
  auto store = [&](uint8_t b) {
    if (cell == kTooLongCell) throw LineTooLong{};
    e.LB[cell++] = b;
  };
  for (;;) {
    if (p == e.BlockBegin) {
      e.LBBlockBegin = static_cast<uint16_t>(cell);
      e.LineBlockFlags |= kBlockBeginInLine;
    }
    if (p == e.BlockEnd) {
      e.LBBlockEnd = static_cast<uint16_t>(cell);
      e.LineBlockFlags |= kBlockEndInLine;
    }
    const uint8_t b = e.buffer[p];
    if (b == kCR) {
      store(' ');
      ++e.LineTextLen;
      ++p;
      break;
    }
    if (b == kLF) break;
    store(b);
    ++e.LineTextLen;
    ++column;
    if (b == kTab) {
      for (int n = FillersAfterTab(column); n > 0; --n) {
        store(kFiller);
        ++column;
      }
    }
    if (++p >= e.TextEnd) break;
  }
  if (p < e.BlockEnd) e.LBBlockEnd = kAfterLine;
  if (p < e.BlockBegin) e.LBBlockBegin = kAfterLine;
  std::fill(e.LB.begin() + cell, e.LB.begin() + kLineCells, ' ');
}

bool Engine::LoadLine() {
  const bool reload = LineLoaded;
  if (reload) undo.BeforeReload(*this);
  try {
    ExpandLine(*this);
  } catch (const LineTooLong&) {
    // The buffer holds only part of the line: it must never be stored. The cells before
    // the split point are filled, so LBToText can place the break.
    LineLoaded = false;
    BeginMessage();
    SayMsg("Line too long - CR inserted");
    WaitEsc();
    try {
      InsertLineBreak(LBToText(kSplitCell));
    } catch (const AbandonSignal&) {
      LineSplitFailed = true;  // no room for the break: the text stays as it is
      throw;
    }
    ExpandLine(*this);
    RedrawAll();
  }
  undo.AfterLoad(*this, reload);
  ScrollH();
  const bool redraw = ForceLineRedraw != 0 || CursorRow >= RedrawRow;
  ForceLineRedraw = 0xFF;
  return redraw;
}

void Engine::EnsureLineLoaded() {
  if (LineLoaded) return;
  if (LoadLine()) RedrawLine();
}

void Engine::StoreLine() {
  if (!LineLoaded) return;
  const int e = LastNonBlank() + 1;
  if ((LineBlockFlags & kBlockBeginInLine) && LBBlockBegin > e) LBBlockBegin = e;
  if ((LineBlockFlags & kBlockEndInLine) && LBBlockEnd > e) LBBlockEnd = e;
  const StoredLine stored = LineAsStored(*this);
  undo.SyncLine(*this, stored.View());
  ReplaceRecordedText(*this, CurLine, LineTextLen, stored.View());  // may abandon
  LineLoaded = false;
  // A block mark on a cell goes to the position that cell's text went to; on cell e, to
  // the CR.
  if (LineBlockFlags & kBlockBeginInLine) BlockBegin = LBToText(LBBlockBegin);
  if (LineBlockFlags & kBlockEndInLine) BlockEnd = LBToText(LBBlockEnd);
}

Pos Engine::LBToText(int cell, int* count) {
  int n = 0;
  const int end = std::clamp(cell, 0, kLineCells);
  for (int c = 0; c < end; ++c) {
    if (LB[c] != kFiller) ++n;
  }
  if (count != nullptr) *count = n;
  return static_cast<Pos>(CurLine + n);
}

Pos Engine::CursorTextPos() { return LBToText(std::min<int>(Cursor, LastNonBlank() + 1)); }

int Engine::LastNonBlank() {
  for (int c = kLineCells - 1; c >= 0; --c) {
    if (LB[c] != ' ') return c;
  }
  return -1;
}

static bool MarkInLine(const Engine& e, uint8_t flag) { return (e.LineBlockFlags & flag) != 0; }

void Engine::OpenCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  for (int c = kLastTypingCell; c > cell; --c) LB[c] = LB[c - 1];
  LB[kLastCursorCell] = ' ';
  if (MarkInLine(*this, kBlockBeginInLine) && LBBlockBegin >= cell) ++LBBlockBegin;
  if (MarkInLine(*this, kBlockEndInLine) && LBBlockEnd >= cell) ++LBBlockEnd;
}

void Engine::CloseCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  for (int c = cell; c < kLineCells - 1; ++c) LB[c] = LB[c + 1];
  LB[kLineCells - 1] = ' ';
  if (MarkInLine(*this, kBlockBeginInLine) && LBBlockBegin > cell) --LBBlockBegin;
  if (MarkInLine(*this, kBlockEndInLine) && LBBlockEnd > cell) --LBBlockEnd;
}

void Engine::Retab() {
  // Each CloseCell turns one filler into a trailing space, so this ends.
  for (int cell = 0; cell < kLineCells; ++cell) {
    while (LB[cell] == kFiller) CloseCell(cell);
  }
  int column = 1;
  for (int cell = 0; cell < kLineCells && column < kLineCells; ++cell, ++column) {
    if (LB[cell] != kTab) continue;
    for (int n = FillersAfterTab(column); n > 0 && cell < kLastTypingCell; --n) {
      OpenCell(++cell);
      LB[cell] = kFiller;
      ++column;
    }
  }
  DrawFromCell(Cursor);
}

void Engine::CheckSpace(int new_text_end) {
  const int left = static_cast<int>(TextLimit) - new_text_end;
  if (Quiet) {
    if (left < 0) AbandonCommand();
    return;
  }
  if (left < 0) FailWithMessage("ERROR: Out of space");
  if (left < kSpaceWarningBytes) {
    ClearPrompt();
    SayMsg("WARNING: ");
    PrintNum(static_cast<unsigned>(left));
    SayMsg(" byte(s) left");
    MessageShown = true;
  }
}

Pos Engine::InsertLineBreak(Pos p) {
  ReplaceText(*this, p, 0, "\r\n");
  return static_cast<Pos>(p + 1);
}

// One position moved by an opening (n > 0) or deletion (n < 0) at `at`, never below
// `floor`: a position at the change point stays, so opened bytes lie behind it.
static int Adjusted(int position, int at, int n, int floor) {
  if (position <= at) return position;
  return std::max(position + n, floor);
}

void Engine::AdjustPointers(Pos p, int n, bool onto_change) {
  Pos* tracked[] = {&BlockBegin,    &BlockEnd,      &Marker[0],      &Marker[1],
                    &Marker[2],     &Marker[3],     &TopLine,        &CurLine,
                    &PrevPos1.line, &PrevPos2.line, &find.FindLimit, &find.FindFrom};
  const int floor = onto_change ? p : kTextStart;
  for (Pos* t : tracked) *t = static_cast<Pos>(Adjusted(*t, p, n, floor));
  if (ErrorList == nullptr) return;
  // Every entry whose tag is 1 is walked: the list ends at the first other tag.
  const int at = p - kTextStart;
  for (uint8_t* entry = ErrorList; entry[0] == 1; entry += kErrorEntryBytes) {
    const int position = entry[1] | (entry[2] << 8);
    const int moved = Adjusted(position, at, n, onto_change ? at : 0);
    entry[1] = static_cast<uint8_t>(moved & 0xFF);
    entry[2] = static_cast<uint8_t>(moved >> 8);
  }
}

void Engine::ClearWorkspace() {
  FindBuf = PromptBuffer{30};
  ReplaceBuf = PromptBuffer{30};
  OptionsBuf = PromptBuffer{10};
  BlockFileBuf = PromptBuffer{64};
  Cursor = 0;
  PrevPos1.cell = PrevPos2.cell = 0;
  RedrawRow = 1;
  DisplayOn = 0xFF;
  ForceLineRedraw = 0xFF;
  std::fill(LB.begin(), LB.begin() + kLineCells, ' ');
  LB[kLineCells] = kCR;
  LB[kLineCells + 1] = kLF;
  ResetPositions();
}

void Engine::ResetPositions() {
  BlockBegin = BlockEnd = kTextStart;
  Marker.fill(kTextStart);
  TopLine = CurLine = kTextStart;
  PrevPos1.line = PrevPos2.line = kTextStart;
  LineLoaded = false;
  MessageShown = false;
}

}  // namespace engine
