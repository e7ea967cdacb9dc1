// The month grid, drawn entirely with the direct-video writers.
#include "calendar/month_grid.h"

#include <array>
#include <string>

#include "calendar/date_arithmetic.h"
#include "calendar/string_routines.h"
#include "platform/toolkit/glyphs.h"

namespace calendar {
namespace {

// Draws a month in place over whatever was on the screen, every position counted from the grid's
// top-left corner. DrawMonth lays down the border, then the separators and rules, then title and
// weekday names, and last 42 day numbers in calendar order. Nothing clears the inside first; the
// texts are padded to cover old ones when the user pages. No state is kept between calls.
const std::string MonthNames =
    "January   February  March     April     May       June      July      August    "
    "September October   November  December  ";
// Month m starts at (m - 1) * 10, so September is read from offset 80. A changed name must still
// fill exactly ten characters.
constexpr std::size_t kMonthNameField = 10;

constexpr std::array<const char*, 7> DayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Two borders, seven three-character days and six separators: 2 + 21 + 6 = 29.
constexpr uint16_t kBoxWidth = 29;
constexpr uint16_t kBoxHeight = 16;
constexpr uint16_t kDoubleLine = 2;
constexpr uint16_t kCellWidth = 4;
constexpr int kWeeks = 6;
constexpr int kCells = 42;
constexpr uint8_t kBlink = 0x80;

// The grid's line pieces (platform/toolkit/glyphs.h), as the characters of its strings.
constexpr char kVertical = static_cast<char>(glyphs::kSingleBox.vertical);
constexpr char kHorizontal = static_cast<char>(glyphs::kSingleBox.horizontal);
constexpr char kCross = static_cast<char>(glyphs::kSingleCross);
constexpr char kTeeDown = static_cast<char>(glyphs::kSingleTeeDown);
constexpr char kTeeUpDouble = static_cast<char>(glyphs::kSingleTeeUpOnDouble);
// Starts a rule on the left border; the next piece ends it on the right one.
constexpr char kTeeRightDouble = static_cast<char>(glyphs::kSingleTeeLeftOnDouble);
constexpr char kTeeLeftDouble = static_cast<char>(glyphs::kSingleTeeRightOnDouble);

// The separator runs down from the header rule to the bottom border, crossing the
// five week rules.
std::string VerticalSeparator() {
  std::string line(1, kTeeDown);
  for (int i = 0; i < 5; ++i) line += {kVertical, kCross};
  line += {kVertical, kTeeUpDouble};
  return line;
}

std::string HorizontalRule(char crossing) {
  std::string line(1, kTeeRightDouble);
  for (int i = 0; i < 6; ++i) line += {kHorizontal, kHorizontal, kHorizontal, crossing};
  line += {kHorizontal, kHorizontal, kHorizontal, kTeeLeftDouble};
  return line;
}

uint8_t Attribute(uint8_t background, uint8_t foreground) {
  return static_cast<uint8_t>(background * 16 + foreground);
}

std::string Title(uint16_t month, uint16_t year) {
  const std::string name =
      TrimChar(MonthNames.substr((month - 1) * kMonthNameField, kMonthNameField), ' ');
  // Fills all 27 columns between the borders: "May - 2024" gets 8 blanks before it and 9 after.
  return CentreText(name + " - " + std::to_string(year).substr(0, 4), kBoxWidth - 2, ' ');
}

// Pre: day has at most three digits, or the unsigned padding length wraps round.
std::string DayNumber(uint16_t day) {
  std::string number = std::to_string(day);
  return std::string(3 - number.size(), ' ') + number;
}

void DrawLines(VideoDateUnit& unit, uint16_t x, uint16_t y, uint8_t attribute) {
  // The border must come first: the separators and rules then replace some of its cells with tees.
  unit.DrawBox(x, y, x + kBoxWidth - 1, y + kBoxHeight - 1, kDoubleLine, attribute);
  const std::string separator = VerticalSeparator();
  // Seven day columns leave six gaps, the same number as kWeeks.
  for (int i = 0; i < kWeeks; ++i) {
    unit.PutString('V', separator, x + kCellWidth + kCellWidth * i, y + 3, attribute);
  }
  unit.PutString('H', HorizontalRule(kTeeDown), x, y + 3, attribute);
  const std::string week_rule = HorizontalRule(kCross);
  for (int i = 0; i < kWeeks - 1; ++i) unit.PutString('H', week_rule, x, y + 5 + 2 * i, attribute);
}

void DrawHeader(VideoDateUnit& unit, uint16_t x, uint16_t y, uint8_t attribute) {
  for (int i = 0; i < 6; ++i) {
    unit.PutString('H', std::string(DayNames[i]) + " ", x + 1 + kCellWidth * i, y + 2, attribute);
  }
  // No trailing blank after the last name: it would cover the right border.
  unit.PutString('H', DayNames[6], x + 1 + kCellWidth * 6, y + 2, attribute);
}

}  // namespace

void DrawMonth(VideoDateUnit& unit, uint16_t month, uint16_t year, uint16_t x, uint16_t y,
               const GridColours& colours, uint16_t today_day) {
  const uint8_t frame = Attribute(colours.background, colours.frame);
  const uint8_t header = Attribute(colours.background, colours.header);
  const uint8_t days = Attribute(colours.background, colours.days);
  const uint8_t other_days = Attribute(colours.background, colours.other_days);

  // 1 when the month begins on a Sunday, 7 on a Saturday.
  const int first = DayOfWeek(month, 1, year) + 1;
  DrawLines(unit, x, y, frame);
  unit.PutString('H', Title(month, year), x + 1, y + 1, frame);
  DrawHeader(unit, x, y, header);

  int cell = 0;
  // Calls must follow calendar order, since cell advances by one each time. Cell 8 lands at column
  // x + 5, row y + 6; the row step of 2 skips the week rules.
  auto put_day = [&](uint16_t day, uint8_t attribute) {
    unit.PutString('H', DayNumber(day), x + 1 + kCellWidth * (cell % 7), y + 4 + 2 * (cell / 7),
                   attribute);
    ++cell;
  };

  // A month that begins on a Sunday gets a whole week of the previous month before it.
  const uint16_t previous = month == 1 ? 12 : month - 1;
  // The year is also right for January, because December has 31 days in every year.
  const uint16_t previous_length = MonthLength(previous, year);
  // March 2024 begins on a Friday, so first is 6 and five cells show 25 to 29 February.
  const int leading = first > 1 ? first - 1 : 7;
  for (int i = leading - 1; i >= 0; --i) put_day(previous_length - i, other_days);

  const uint16_t length = MonthLength(month, year);
  for (uint16_t day = 1; day <= length; ++day) {
    // Blink is added, not OR-ed, so the background must stay within 0 to 7. A today_day of 0
    // matches no day.
    put_day(day, day == today_day ? static_cast<uint8_t>(days + kBlink) : days);
  }
  // At most 7 + 31 = 38 cells are taken by now, so the next month always shows.
  for (uint16_t day = 1; cell < kCells; ++day) put_day(day, other_days);
}

}  // namespace calendar
