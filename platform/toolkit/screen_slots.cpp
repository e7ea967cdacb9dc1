// Screen slots: the whole page, its own characters and the cursor's place and shape, kept
// per PC by number.
#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/toolkit/toolkit.h"

namespace toolkit {

void SaveScreen(platform::Pc& pc, int slot) {
  platform::SavedScreen& saved = pc.ScreenSlots()[slot];
  std::memcpy(saved.cells.data(), pc.VideoMemory(), saved.cells.size());
  std::copy_n(pc.OwnPlane(), saved.own.size(), saved.own.begin());
  std::tie(saved.cursor_row, saved.cursor_column) = pc.CursorPosition();
  std::tie(saved.cursor_start, saved.cursor_end) = pc.CursorShape();
}

void RestoreScreen(platform::Pc& pc, int slot) {
  auto it = pc.ScreenSlots().find(slot);
  if (it == pc.ScreenSlots().end()) return;
  const platform::SavedScreen& saved = it->second;
  std::memcpy(pc.VideoMemory(), saved.cells.data(), saved.cells.size());
  pc.SetOwnPlane(saved.own.data());
  pc.SetCursorPosition(saved.cursor_row, saved.cursor_column);
  pc.SetCursorShape(saved.cursor_start, saved.cursor_end);
}

void ReleaseScreen(platform::Pc& pc, int slot) { pc.ScreenSlots().erase(slot); }

}  // namespace toolkit
