// The month grid: a boxed six-week table, Sunday first, with the month and year as
// title, the weekday names, and the neighbouring months' days in the spare cells.
#pragma once

#include <cstdint>

#include "calendar/video_routines.h"

namespace calendar {

// Colours of one grid: the background and the four foregrounds of the frame and
// title, the weekday header, the shown month's days, and the neighbouring months' days.
struct GridColours {
  uint8_t background = 7;
  uint8_t frame = 0;
  uint8_t header = 1;
  uint8_t days = 0;
  uint8_t other_days = 12;
};

// Draws the whole grid with its top-left corner at (x, y), 29 columns by 16 rows, so
// every cell inside the box is written anew. The shown month's day numbered today_day
// blinks. Pre: month is 1 to 12.
void DrawMonth(VideoDateUnit& unit, uint16_t month, uint16_t year, uint16_t x, uint16_t y,
               const GridColours& colours, uint16_t today_day);

}  // namespace calendar
