// The frame one cell outside the editor window, with the program title on its bottom
// line. Drawn through the engine's video writer in its text attribute.
#pragma once

#include <array>
#include <cstdint>

#include "jotter/engine/editor.h"

namespace app {

// Top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
using FrameSet = std::array<uint8_t, 6>;
inline constexpr FrameSet FrameChars = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
inline constexpr FrameSet EraseChars = {' ', ' ', ' ', ' ', ' ', ' '};

// L, T, R, B are the 0-based window edges: the frame lines are in columns L and R + 2 and
// rows T and B + 2 (1-based).
void DrawFrame(engine::EditorControl& record, const FrameSet& c, int L, int T, int R, int B);
void DrawWindowFrame(platform::Pc& pc, engine::EditorControl& record);

}  // namespace app
