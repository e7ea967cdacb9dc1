// The text-change primitive as the commands use it: the text (text.h) changes its bytes,
// every position follows, the change goes into the undo history, and the room it left or
// lacked is told here (Engine::SaySpace). Commands never open or close a gap in the text
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "jotter/engine/engine_state.h"

namespace engine {

// Replaces `removed` bytes at `at` (never past the final LF) by `inserted`, which must not
// lie in the text itself. A change that grows the text past its limit abandons the
// command (out of space) before anything changed.
void ReplaceText(Engine& e, Pos at, int removed, std::string_view inserted);

// The same for a change the history already holds: the line store, whose changes the
// history took in from the line buffer.
void ReplaceRecordedText(Engine& e, Pos at, int removed, std::string_view inserted);

// The loaded line as the store writes it: its cells up to the last non-blank without the
// tab fillers, then the CR.
struct StoredLine {
  std::array<uint8_t, kLineCells + 1> bytes{};
  int size = 0;
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(size)};
  }
};
StoredLine LineAsStored(Engine& e);

}  // namespace engine
