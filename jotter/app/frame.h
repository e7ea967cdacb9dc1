// The frame one cell outside the editor window, with the program title on its bottom
// line. Drawn through the engine's video writer in its text attribute.
#pragma once

#include "jotter/engine/editor.h"
#include "platform/toolkit/glyphs.h"

namespace app {

inline constexpr glyphs::BoxChars FrameChars = glyphs::kSingleBox;
inline constexpr glyphs::BoxChars EraseChars = glyphs::kBlankBox;

// L, T, R, B are the 0-based window edges: the frame lines are in columns L and R + 2 and
// rows T and B + 2 (1-based).
void DrawFrame(engine::EditorControl& record, const glyphs::BoxChars& c, int L, int T, int R,
               int B);
void DrawWindowFrame(platform::Pc& pc, engine::EditorControl& record);

}  // namespace app
