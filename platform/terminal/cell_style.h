// How a PC attribute byte looks in a terminal: the pen (colours and renditions) for an
// attribute in a video mode on a terminal with a given number of colours, and the SGR
// sequence that changes one pen into another.
#pragma once

#include <cstdint>
#include <string>

namespace platform::terminal {

// What the terminal draws a cell with. Colours are ANSI numbers; -1 is the terminal's
// own default colour.
// Three bytes, so that a terminal cell with its glyph takes eight: the renderer keeps
// several screens of them. Every bit has a set value (the spare ones 0), so that pens and
// cells compare equal exactly when their bytes do.
struct Pen {
  int8_t foreground = -1;  // -1, 0-15
  int8_t background = -1;  // -1, 0-7
  bool bold : 1 = false;
  bool underline : 1 = false;
  bool blink : 1 = false;
  bool reverse : 1 = false;
  uint8_t spare : 4 = 0;
  bool operator==(const Pen&) const = default;
};

// A cell's look: its pen, and whether its character is hidden (shown as a blank).
struct CellStyle {
  Pen pen;
  bool invisible = false;
};

// CGA colour numbers run blue-green-red; ANSI ones red-green-blue.
constexpr int CgaToAnsi(int cga) {
  return (cga & 8) | ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2);
}

// colours: the terminal's colour count (0 when it has none). In mode 7 the attribute is
// read the monochrome way; in the other modes as colours, with 07h in the terminal's
// own default colours so the emulated screen blends in with the terminal.
CellStyle StyleFor(uint8_t attribute, uint8_t mode, int colours);

// The shortest SGR sequence (ESC [ ... m) that turns pen `from` into pen `to`; "" when
// they are equal. known = false: the terminal's pen is not known, so set it whole.
std::string SgrChange(const Pen& from, const Pen& to, bool known = true);

}  // namespace platform::terminal
