// Error list navigation (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void PreviousError(Engine&) {}
void NextError(Engine&) {}

}  // namespace engine
