// The calendar's own direct-video writers: boxes and strings written straight into
// text video memory, a word per cell, with the BIOS used only to place the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"

namespace calendar {

constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonochromeSegment = 0xB000;

class VideoDateUnit {
 public:
  // Takes the video segment from the mode in force now, as the unit's start-up did.
  explicit VideoDateUnit(platform::Pc& pc);

  uint16_t VideoSegment() const { return video_segment_; }

  // 1 asks the writers to avoid snow on a colour adapter; the calendar leaves it 0.
  uint8_t SnowGuard = 0;

  // Draws the border of the rectangle (1-based corners) in one of the styles: 1 single,
  // 2 double, 3 single across with double sides, 4 double across with single sides;
  // any other style value is itself the character of the whole border. The interior
  // is left alone.
  void DrawBox(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t style,
               uint8_t attribute);

  // Writes text from (column, row), 1-based; column 0 starts at the cursor. Direction
  // 'V' or 'v' writes downwards, anything else to the right (running on into the next
  // row). The cursor is left on the cell after the last character. Cells beyond the
  // page are dropped.
  void PutString(char direction, const std::string& text, uint16_t column, uint16_t row,
                 uint8_t attribute);

 private:
  void WriteCell(long offset, uint8_t ch, uint8_t attribute);
  void WaitForRetrace();

  platform::Pc& pc_;
  uint16_t video_segment_;
};

}  // namespace calendar
