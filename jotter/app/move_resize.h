// The window move and resize mode: the arrow keys move the window (Scroll Lock on) or
// move its right and bottom edges (Scroll Lock off) until Enter.
#pragma once

#include "jotter/app/status_line.h"
#include "jotter/engine/editor.h"
#include "platform/pc/pc.h"

namespace app {

// The screen slot that holds the picture under the pop-up.
constexpr int kScreenSlot = 12;

// The start command of an edit call that only redisplays the text: the exit key ^K S.
inline const std::string RefreshCommand = "\x0B\x13";

// Frame, then the text unless a key is waiting (a held key keeps moving the frame and
// the text follows once it is let go); redraw stays set while the text is behind.
void RefreshWindow(platform::Pc& pc, engine::EditorControl& record, bool& redraw);
void MoveResizeWindow(platform::Pc& pc, engine::EditorControl& record, ClockState& clock);

}  // namespace app
