// What the engine's window and status line should show after an edit call, made from
// the text and the record alone (and, for the status line, what the engine takes to be
// drawn): the model the fuzzing host compares the screen with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "jotter/engine/editor.h"
#include "jotter/engine/engine_state.h"

namespace fuzz {

// A window row as cells: the characters and their attributes.
struct Row {
  std::string chars, attrs;
  int line_end = -1;  // the first column behind the line's characters, if the row has it
  // The shown block's begin or end lies on the line's CR: storing the line may have pulled
  // it back there from a cell further right, past the end of the line's characters.
  bool ends_at_block_begin = false, ends_at_block_end = false;
  explicit Row(int width, uint8_t attr)
      : chars(static_cast<size_t>(width), ' '), attrs(static_cast<size_t>(width), char(attr)) {}
};

// The window's rows as they should be: [0] stands for the prompt line and is not
// modelled; rows 1.. are the text rows from the top line on, blank below the text.
std::vector<Row> ExpectedWindow(const engine::Engine& e, const engine::EditorControl& r);

// Whether the row shown is the row expected but for cells past the line's end that keep
// the block as the line buffer had it before storing the line pulled the mark back to the
// line's CR: one run of block cells there, from the line's end when the end was pulled
// back, up to the row's right edge when the begin was. The engine leaves the row as it
// is until it is drawn again.
bool ShowsBlockAsLastLoaded(const Row& want, const std::string& shown_attrs, uint8_t text,
                            uint8_t block);

// The first status line column the model speaks for: a key prefix may stand before it.
constexpr size_t kStatusFirstColumn = 6;

// The status line's characters as they should be: its items where the window's width
// has room for them. None unless the engine takes it to be current (drawn for this
// line and column, with no message over it).
std::optional<std::string> ExpectedStatusLine(const engine::Engine& e,
                                              const engine::EditorControl& r);

}  // namespace fuzz
