// The text buffer: line navigation, the LineBuffer (load, store, cell shifts, tab
// fillers), and ShiftText with its capacity check and position tracking. These are the
// only routines that move bytes of the text; everything that remembers a position is
// kept in step here.
#include <algorithm>
#include <cstring>

#include "jotter/engine/engine_state.h"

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
  e.placeholders.ClearCellSources();
  auto store = [&](uint8_t b, int source = -1) {
    if (cell == kTooLongCell) throw LineTooLong{};
    e.placeholders.SetCellSource(cell, source);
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
    store(b, p - e.CurLine);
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
  int chars = 0;
  LBToText(e, &chars);
  const int stored = chars + 1;  // and the CR
  // The line's placeholders are rewritten with it, at the cells that still hold them.
  const PlaceholderTable::LineCarry carry =
      placeholders.LiftLine(CurLine, LineTextLen, LB.data(), e, kFiller);
  try {
    if (stored != LineTextLen) ShiftText(CurLine, stored - LineTextLen);
  } catch (const AbandonSignal&) {
    placeholders.Unlift(carry);  // out of space: the text is as it was
    throw;
  }
  placeholders.LayLine(carry, CurLine);
  LineLoaded = false;
  Pos to = CurLine;
  for (int cell = 0; cell <= e; ++cell) {
    if ((LineBlockFlags & kBlockBeginInLine) && cell == LBBlockBegin) BlockBegin = to;
    if ((LineBlockFlags & kBlockEndInLine) && cell == LBBlockEnd) BlockEnd = to;
    if (cell == e) {
      buffer[to] = kCR;
    } else if (LB[cell] != kFiller) {
      buffer[to++] = LB[cell];
    }
  }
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
  placeholders.OpenCell(cell);
  if (MarkInLine(*this, kBlockBeginInLine) && LBBlockBegin >= cell) ++LBBlockBegin;
  if (MarkInLine(*this, kBlockEndInLine) && LBBlockEnd >= cell) ++LBBlockEnd;
}

void Engine::CloseCell(int cell) {
  if (cell < 0 || cell >= kLineCells) return;
  for (int c = cell; c < kLineCells - 1; ++c) LB[c] = LB[c + 1];
  LB[kLineCells - 1] = ' ';
  placeholders.CloseCell(cell);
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

void Engine::ShiftText(Pos p, int n) {
  if (n == 0) return;
  if (n > 0) {
    const int new_end = TextEnd + n;
    CheckSpace(new_end);
    std::memmove(T() + p + n, T() + p, static_cast<size_t>(TextEnd - p + 1));
    TextEnd = static_cast<Pos>(new_end);
  } else {
    // Never past the final LF: the text keeps its end marker.
    const int m = std::min(-n, static_cast<int>(TextEnd) - p);
    if (m <= 0) return;
    std::memmove(T() + p, T() + p + m, static_cast<size_t>(TextEnd - (p + m) + 1));
    TextEnd = static_cast<Pos>(TextEnd - m);
    n = -m;
  }
  AdjustPointers(p, n);
}

Pos Engine::InsertLineBreak(Pos p) {
  ShiftText(p, 2);
  buffer[p] = kCR;
  buffer[p + 1] = kLF;
  return static_cast<Pos>(p + 1);
}

// One position moved by an opening (n > 0) or deletion (n < 0) at `at`, never below
// `floor`: a position at the change point stays, so opened bytes lie behind it.
static int Adjusted(int position, int at, int n, int floor) {
  if (position <= at) return position;
  return std::max(position + n, floor);
}

void Engine::AdjustPointers(Pos p, int n) {
  Pos* tracked[] = {&BlockBegin,    &BlockEnd,      &Marker[0],      &Marker[1],
                    &Marker[2],     &Marker[3],     &TopLine,        &CurLine,
                    &PrevPos1.line, &PrevPos2.line, &find.FindLimit, &find.FindFrom};
  for (Pos* t : tracked) *t = static_cast<Pos>(Adjusted(*t, p, n, kTextStart));
  placeholders.Adjust(p, n);
  if (ErrorList == nullptr) return;
  // Every entry whose tag is 1 is walked: the list ends at the first other tag.
  const int at = p - kTextStart;
  for (uint8_t* entry = ErrorList; entry[0] == 1; entry += kErrorEntryBytes) {
    const int position = entry[1] | (entry[2] << 8);
    const int moved = Adjusted(position, at, n, 0);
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
