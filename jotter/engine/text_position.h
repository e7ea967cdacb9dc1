// Where things are in the text: a position is an unsigned 16-bit byte position in the
// text buffer, and the text starts at kTextStart; a cursor place is a line start and a
// cell of that line. The bytes that shape the text (line ends, the end mark) are here too.
#pragma once

#include <cstdint>

namespace engine {

using Pos = uint16_t;

constexpr Pos kTextStart = 1577;
// The most cells a line takes in the line buffer (cells 0..249).
constexpr int kLineCells = 250;

constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCtrlZ = 0x1A;

// A remembered cursor position: a line start and a cell.
struct CursorPlace {
  Pos line = kTextStart;
  uint16_t cell = 0;
  bool operator==(const CursorPlace&) const = default;
};

}  // namespace engine
