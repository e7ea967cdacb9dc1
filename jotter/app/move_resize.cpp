// The move and resize mode. It changes the window fields of the record in place, so the
// new window holds for the rest of the run; it keeps the frame on rows 1 to 24.
#include "jotter/app/move_resize.h"

#include "jotter/app/frame.h"
#include "jotter/app/reporting.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"

namespace app {
namespace {

constexpr int kLeft = keys::Extended(keys::kScanLeft), kRight = keys::Extended(keys::kScanRight);
constexpr int kUp = keys::Extended(keys::kScanUp), kDown = keys::Extended(keys::kScanDown);

// 0-based bounds of the window edges, and the smallest text area when shrinking.
constexpr int kMinLeft = 1, kMaxRight = 78, kMinTop = 1, kMaxBottom = 22;
constexpr int kMinSpanColumns = 30, kMinSpanRows = 3;

const std::string kPrompt =
    "\x18\x19\x1A\x1B to move/resize window. <ScrollLock> moves. <Enter> accepts.";

// Polls until a key waits, keeping the lock indicators current; returns the state word.
// The state is read after the key test, which takes in a lock toggle that came in just
// before the key.
uint16_t WaitForKey(platform::Pc& pc, uint16_t& last) {
  for (;;) {
    const bool key = toolkit::KeyPressed(pc);
    const uint16_t state = pc.ShiftState();
    if (state != last) {
      DrawLockIndicators(pc, state);
      last = state;
    }
    if (key) return state;
  }
}

// Acts on one key; returns true for Enter. Resizing moves only the right and bottom
// edges; moving keeps the size.
bool Step(engine::EditorControl& record, int key, bool move, bool& redraw) {
  uint8_t &L = record.WinLeft, &T = record.WinTop, &R = record.WinRight, &B = record.WinBottom;
  int dl = 0, dt = 0, dr = 0, db = 0;
  switch (key) {
    case keys::kEnter:
      return true;
    case kLeft:
      if (move && L > kMinLeft) dl = dr = -1;
      if (!move && R > L + kMinSpanColumns) dr = -1;
      break;
    case kRight:
      if (R < kMaxRight) {
        dl = move ? 1 : 0;
        dr = 1;
      }
      break;
    case kUp:
      if (move && T > kMinTop) dt = db = -1;
      if (!move && B > T + kMinSpanRows) db = -1;
      break;
    case kDown:
      if (B < kMaxBottom) {
        dt = move ? 1 : 0;
        db = 1;
      }
      break;
    default:
      break;
  }
  if (dl == 0 && dt == 0 && dr == 0 && db == 0) return false;
  DrawFrame(record, EraseChars, L, T, R, B);
  L = static_cast<uint8_t>(L + dl);
  T = static_cast<uint8_t>(T + dt);
  R = static_cast<uint8_t>(R + dr);
  B = static_cast<uint8_t>(B + db);
  redraw = true;
  return false;
}

}  // namespace

void RefreshWindow(platform::Pc& pc, engine::EditorControl& record, bool& redraw) {
  DrawWindowFrame(pc, record);
  if (toolkit::KeyPressed(pc)) return;
  engine::EditorRun(record, RefreshCommand);
  redraw = false;
}

void MoveResizeWindow(platform::Pc& pc, engine::EditorControl& record, ClockState& clock) {
  ShowStatusMessage(record, kPrompt);
  uint16_t last = static_cast<uint16_t>(~pc.ShiftState());
  uint16_t state = 0;
  bool redraw = false;
  for (bool done = false; !done;) {
    if (redraw) RefreshWindow(pc, record, redraw);
    state = WaitForKey(pc, last);
    const bool move = state & platform::kScrollLock;
    done = Step(record, toolkit::ReadKey(pc), move, redraw);
  }
  if (toolkit::ScrollLockOn(pc)) toolkit::ScrollLockOff(pc);
  state = pc.ShiftState();  // the indicators must not keep showing the Scroll Lock
  toolkit::RestoreScreen(pc, kScreenSlot);
  RefreshWindow(pc, record, redraw);
  DrawKeyLegend(pc, clock);
  DrawLockIndicators(pc, state);
}

}  // namespace app
