// The screen toolkit: screen slots, cursor shapes, fast string writes, key reads and
// small string helpers, on the emulated PC. Bordered windows, the message box and the
// pop-up menus are in window.h and menu.h beside this file.
//
// Columns and rows are 1-based (1..80, 1..25) as the programs use them; colours are
// the PC's: foreground 0-15, background 0-7.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"

namespace toolkit {

// Screen slots: the whole screen with cursor position and shape.
void SaveScreen(platform::Pc& pc, int slot);
void RestoreScreen(platform::Pc& pc, int slot);
void ReleaseScreen(platform::Pc& pc, int slot);

void HideCursor(platform::Pc& pc);
// The normal underline cursor: scan lines 6-7 in colour, 12-13 on monochrome.
void NormalCursor(platform::Pc& pc);

uint8_t Colour(uint8_t foreground, uint8_t background);  // background * 16 + foreground

// Writes text at (column, row) in the colour pair; nothing past the screen's edge.
void WriteString(platform::Pc& pc, int column, int row, uint8_t foreground, uint8_t background,
                 const std::string& text);
// Writes text centred between two columns of a row.
void WriteCentred(platform::Pc& pc, int row, int left, int right, uint8_t foreground,
                  uint8_t background, const std::string& text);

// The calendar's key read: an extended key gives 0, then its scan code at the next call.
class ExtendedKeyReader {
 public:
  uint8_t Read(platform::Pc& pc);

 private:
  bool pending_ = false;
  uint8_t scan_ = 0;
};

// The key read of the move mode, the menus and the help pages: an extended key gives
// 128 + its scan code; the left and right mouse buttons give 84h and 85h.
constexpr int kMouseLeft = 0x84;
constexpr int kMouseRight = 0x85;
int ReadKey(platform::Pc& pc);
// Mouse position of the last button code ReadKey returned (1-based).
struct MousePlace {
  int column = 0;
  int row = 0;
};
MousePlace LastMousePlace();

bool KeyPressed(platform::Pc& pc);
bool ScrollLockOn(platform::Pc& pc);
void ScrollLockOff(platform::Pc& pc);

std::string UpperCase(const std::string& text);
// Decimal string to a 16-bit integer; 0 for an empty or invalid string.
int16_t StringToInt(const std::string& text);

bool PrinterReady(platform::Pc& pc);

}  // namespace toolkit
