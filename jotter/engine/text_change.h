// The one way the bytes of the text change: a range of the text is replaced by new bytes,
// every position the engine keeps follows (Engine::AdjustPointers, the one place that
// knows them all; the placeholders, which stand on bytes, are told of the bytes), and the
// change goes into the undo history. Commands never open or
// close a gap in the text themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "jotter/engine/engine_state.h"

namespace engine {

// Replaces `removed` bytes at `at` (never past the final LF) by `inserted`, which must not
// lie in the text itself. A change that grows the text may abandon the command (out of
// space) before anything changed.
void ReplaceText(Engine& e, Pos at, int removed, std::string_view inserted);

// The same for a change the history already holds: the line store, whose changes the
// history took in from the line buffer.
void ReplaceRecordedText(Engine& e, Pos at, int removed, std::string_view inserted);

// One change as undo and redo make it. The placeholders of the removed bytes are put
// into `taken`, and `placeholders` are laid down in the inserted ones (offsets from at).
struct TextEdit {
  Pos at;
  int removed;
  std::string_view inserted;
  std::vector<Placeholder>* taken = nullptr;
  const std::vector<Placeholder>* placeholders = nullptr;
};

// Makes the changes one after the other, without a capacity check (the caller made sure
// the text never outgrows its limit) and without recording them.
void ApplyEdits(Engine& e, const std::vector<TextEdit>& edits);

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
