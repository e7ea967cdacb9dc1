// Block file transfer and printing (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void ReadBlock(Engine&) {}
void WriteBlock(Engine&) {}
void PrintBlock(Engine&) {}

}  // namespace engine
