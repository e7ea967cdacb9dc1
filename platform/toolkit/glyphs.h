// The box-drawing characters of code page 437, one set for every program: the borders
// of the toolkit's windows and menus, the editor's frame and the calendar's boxes.
#pragma once

#include <cstdint>

namespace glyphs {

// The six characters of a box: the corners, then the horizontal and the vertical line.
struct BoxChars {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr BoxChars kSingleBox = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr BoxChars kDoubleBox = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr BoxChars kDoubleSidesBox = {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};  // double vertical
constexpr BoxChars kDoubleTopsBox = {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};   // double horizontal
constexpr BoxChars kBlankBox = {' ', ' ', ' ', ' ', ' ', ' '};
// All six characters the same.
constexpr BoxChars BoxOf(uint8_t ch) { return {ch, ch, ch, ch, ch, ch}; }

// Where a divider line meets a single vertical line: the tees on its left and right.
constexpr uint8_t kSingleTeeLeft = 0xC3, kSingleTeeRight = 0xB4;  // single divider
constexpr uint8_t kDoubleTeeLeft = 0xC6, kDoubleTeeRight = 0xB5;  // double divider

// Where single lines meet inside a box: a crossing, and a line running down from a
// horizontal one.
constexpr uint8_t kSingleCross = 0xC5, kSingleTeeDown = 0xC2;
// Where a single line meets a double border: a vertical one the bottom border, and a
// horizontal one the left and the right border.
constexpr uint8_t kSingleTeeUpOnDouble = 0xCF;
constexpr uint8_t kSingleTeeLeftOnDouble = 0xC7, kSingleTeeRightOnDouble = 0xB6;

}  // namespace glyphs
