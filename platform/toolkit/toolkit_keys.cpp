// The toolkit's key reads and tests. The place of the last mouse code is kept for the
// menus, which ask for it after the read.
#include "platform/toolkit/keys.h"
#include "platform/toolkit/toolkit.h"

namespace toolkit {

namespace {
MousePlace last_mouse_place;
}  // namespace

uint8_t ExtendedKeyReader::Read(platform::Pc& pc) {
  if (pending_) {
    pending_ = false;
    return scan_;
  }
  platform::BiosKey key = pc.ReadKey();
  if (key.ascii != 0) return key.ascii;
  pending_ = true;
  scan_ = key.scan;
  return 0;
}

int ReadKey(platform::Pc& pc) {
  pc.WantMouse(true);
  platform::InputEvent press;
  platform::BiosKey key;
  for (;;) {
    bool waiting = pc.KeyWaiting(&key);
    if (pc.TakeMouse(&press)) {
      pc.WantMouse(false);
      last_mouse_place = {press.column + 1, press.row + 1};
      return press.button == platform::MouseButton::Left ? kMouseLeft : kMouseRight;
    }
    if (waiting) break;
  }
  pc.WantMouse(false);
  key = pc.ReadKey();
  return key.ascii != 0 ? key.ascii : keys::Extended(key.scan);
}

MousePlace LastMousePlace() { return last_mouse_place; }

bool KeyPressed(platform::Pc& pc) { return pc.KeyWaiting(); }

bool ScrollLockOn(platform::Pc& pc) { return (pc.ShiftState() & platform::kScrollLock) != 0; }

void ScrollLockOff(platform::Pc& pc) {
  pc.SetShiftState(static_cast<uint8_t>(pc.ShiftState() & ~platform::kScrollLock));
}

}  // namespace toolkit
