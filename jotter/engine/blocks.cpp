// Markers and block commands (placeholder bodies until written).
#include "jotter/engine/commands.h"
#include "jotter/engine/engine_state.h"

namespace engine {

void MoveToBlockTop(Engine&) {}
void MoveToBlockBottom(Engine&) {}
void JumpToMarker0(Engine&) {}
void JumpToMarker1(Engine&) {}
void JumpToMarker2(Engine&) {}
void JumpToMarker3(Engine&) {}
void MarkBlockBegin(Engine&) {}
void MarkBlockEnd(Engine&) {}
void MarkWord(Engine&) {}
void HideBlock(Engine&) {}
void SetMarker0(Engine&) {}
void SetMarker1(Engine&) {}
void SetMarker2(Engine&) {}
void SetMarker3(Engine&) {}
void CopyBlock(Engine&) {}
void MoveBlock(Engine&) {}
void DeleteBlock(Engine&) {}

}  // namespace engine
