// Gregorian date arithmetic for the month grid.
#include "calendar/date_arithmetic.h"

namespace calendar {

bool IsLeapYear(uint16_t year) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

uint16_t MonthLength(uint16_t month, uint16_t year) {
  uint16_t length = DaysInMonth[month - 1];
  if (month == 2 && IsLeapYear(year)) ++length;
  return length;
}

uint8_t DayOfWeek(uint16_t month, uint16_t day, uint16_t year) {
  // Years count from March, so the leap day ends a year. The weekdays repeat every
  // 400 years, so shifting by 400 keeps January and February of year 0 from going
  // negative; the century is held in full width, so no year is cut.
  constexpr uint32_t kCycle = 400;
  const uint32_t shifted = uint32_t{year} + kCycle - (month < 3 ? 1 : 0);
  const uint32_t century = shifted / 100;
  const uint32_t rest = shifted % 100;
  const uint32_t s = uint32_t{day} + MonthOffsets[month - 1];
  return static_cast<uint8_t>((5 * ((century % 4) + (rest / 4)) + (rest % 4) + s) % 7);
}

}  // namespace calendar
