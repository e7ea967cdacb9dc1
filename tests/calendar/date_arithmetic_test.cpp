// Weekdays, month lengths and leap years against the standard library's calendar.
#include "calendar/date_arithmetic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace calendar {
namespace {

namespace chr = std::chrono;

unsigned StandardWeekday(int y, unsigned m, unsigned d) {
  return chr::weekday{chr::sys_days{chr::year{y} / chr::month{m} / chr::day{d}}}.c_encoding();
}

unsigned StandardLength(int y, unsigned m) {
  return unsigned{(chr::year{y} / chr::month{m} / chr::last).day()};
}

// Collects mismatches so one failure does not print a million lines.
struct Mismatches {
  int count = 0;
  std::ostringstream first;
  void Add(const std::string& what) {
    if (count++ < 5) first << what << "\n";
  }
};

TEST(DayOfWeek, MatchesTheStandardCalendarOnEveryDayOfEveryShownYear) {
  Mismatches bad;
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const uint16_t length = MonthLength(m, y);
      if (length != StandardLength(y, m)) {
        bad.Add("length of " + std::to_string(m) + "/" + std::to_string(y));
      }
      for (unsigned d = 1; d <= length; ++d) {
        if (DayOfWeek(m, d, y) != StandardWeekday(y, m, d)) {
          bad.Add(std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y));
        }
      }
    }
  }
  EXPECT_EQ(bad.count, 0) << bad.first.str();
}

TEST(DayOfWeek, StaysRightBeyondTheShownYears) {
  // Year 0 takes January and February back to the year before it; years from 25600
  // on have a century number beyond eight bits.
  Mismatches bad;
  for (int y : {0, 10000, 25599, 25600, 25700, 32767}) {
    for (unsigned m = 1; m <= 12; ++m) {
      if (DayOfWeek(m, 1, y) != StandardWeekday(y, m, 1)) {
        bad.Add("1." + std::to_string(m) + "." + std::to_string(y));
      }
    }
  }
  // Past the standard calendar's range, the 400-year cycle is the oracle.
  for (int y = 32768; y <= 65535; y += 97) {
    for (unsigned m = 1; m <= 12; ++m) {
      if (DayOfWeek(m, 28, y) != DayOfWeek(m, 28, y - 400)) bad.Add(std::to_string(y));
    }
  }
  EXPECT_EQ(bad.count, 0) << bad.first.str();
}

TEST(DayOfWeek, FirstOfJanuary2026IsAThursday) { EXPECT_EQ(DayOfWeek(1, 1, 2026), 4); }

TEST(IsLeapYear, MatchesTheStandardCalendar) {
  for (int y = 0; y <= 32767; ++y) {
    ASSERT_EQ(IsLeapYear(y), chr::year{y}.is_leap()) << y;
  }
}

TEST(MonthLength, FebruaryFollowsTheCenturyRule) {
  EXPECT_EQ(MonthLength(2, 2024), 29);
  EXPECT_EQ(MonthLength(2, 2100), 28);
  EXPECT_EQ(MonthLength(2, 2000), 29);
  EXPECT_EQ(MonthLength(2, 2026), 28);
}

}  // namespace
}  // namespace calendar
