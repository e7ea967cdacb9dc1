// Gregorian date arithmetic for the month grid: leap years, month lengths and the
// weekday of a date. Pure functions, no screen.
#pragma once

#include <array>
#include <cstdint>

namespace calendar {

// The years the calendar shows. The title has room for four digits, and the grid
// would otherwise need years before the common era.
constexpr uint16_t kFirstYear = 1;
constexpr uint16_t kLastYear = 9999;

// February without the leap day.
constexpr std::array<uint16_t, 12> DaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Weekday shift of each month's first day against March-based years.
constexpr std::array<uint8_t, 12> MonthOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

bool IsLeapYear(uint16_t year);

// Pre: month is 1 to 12.
uint16_t MonthLength(uint16_t month, uint16_t year);

// 0 (Sunday) to 6 (Saturday). Pre: month is 1 to 12.
// Right for every 16-bit year (year 0 is the proleptic year before 1).
uint8_t DayOfWeek(uint16_t month, uint16_t day, uint16_t year);

}  // namespace calendar
