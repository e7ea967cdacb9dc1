// Editing commands (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void NewLine(Engine&) {}
void ToggleInsert(Engine&) {}
void InsertLine(Engine&) {}
void DeleteLine(Engine&) {}
void DeleteToLineEnd(Engine&) {}
void DeleteWord(Engine&) {}
void DeleteChar(Engine&) {}
void DeleteCharLeft(Engine&) {}
void Tab(Engine&) {}
void ToggleIndent(Engine&) {}
void ToggleTabMode(Engine&) {}
void InsertControlChar(Engine&) {}

void TypeChar(Engine&, uint8_t) {}

}  // namespace engine
