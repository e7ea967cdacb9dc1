// Cursor movement and scrolling commands (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void CharLeft(Engine&) {}
void CharRight(Engine&) {}
void WordLeft(Engine&) {}
void WordRight(Engine&) {}
void LineUp(Engine&) {}
void LineDown(Engine&) {}
void ScrollUpCmd(Engine&) {}
void ScrollDownCmd(Engine&) {}
void PageUp(Engine&) {}
void PageDown(Engine&) {}
void LineBegin(Engine&) {}
void LineEnd(Engine&) {}
void ScreenTop(Engine&) {}
void ScreenBottom(Engine&) {}
void FileBegin(Engine&) {}
void FileEnd(Engine&) {}
void PreviousPosition(Engine&) {}

}  // namespace engine
