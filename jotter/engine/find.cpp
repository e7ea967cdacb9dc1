// Find and replace (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void RestoreLine(Engine&) {}
void Find(Engine&) {}
void FindReplace(Engine&) {}
void FindNext(Engine&) {}

}  // namespace engine
