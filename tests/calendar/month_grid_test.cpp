// The month grid on the emulated screen: its lines, title, header and day cells by
// position and attribute, against the standard library's calendar.
#include "calendar/month_grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "platform/headless/headless_backend.h"

namespace calendar {
namespace {

namespace chr = std::chrono;
using platform::HeadlessBackend;
using platform::Pc;

// Draws months on an emulated screen and reads characters and attributes back, both as whole
// pictures and cell by cell. Each grid has its own PC, filled beforehand with a character and an
// attribute that stand out wherever the box left a cell undrawn or drew past its edge. In the test
// of every cell, the expected dates are counted with the standard library and not with the
// calendar's own arithmetic. The box is 29 columns by 16 rows: seven days of three cells with six
// separators and two borders, and four heading rows above six weeks of two rows each.
constexpr int kX = 26, kY = 6;  // 1-based box corner
// Distinct foregrounds, so every attribute tells what the cell is.
constexpr GridColours kColours{7, 0, 1, 2, 12};
// An attribute is the background times 16 plus the foreground: 7 and 2 give 0x72. Today's adds the
// blink bit 0x80 to that of an ordinary day.
constexpr uint8_t kFrame = 0x70, kHeader = 0x71, kDay = 0x72, kToday = 0xF2, kOther = 0x7C;

// Turns the screen's line-drawing codes into UTF-8 so that the expected pictures can be read in
// the source. Other bytes pass through unchanged, which suits the ASCII letters and digits.
std::string Utf8Of(uint8_t ch) {
  static const std::map<uint8_t, std::string> lines = {
      {0xB3, "│"}, {0xBA, "║"}, {0xC4, "─"}, {0xCD, "═"}, {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"},
      {0xBC, "╝"}, {0xC2, "┬"}, {0xC5, "┼"}, {0xCF, "╧"}, {0xC7, "╟"}, {0xB6, "╢"}};
  const auto it = lines.find(ch);
  return it != lines.end() ? it->second : std::string(1, static_cast<char>(ch));
}

struct Grid {
  Grid() {
    pc = std::make_unique<Pc>(backend);
    for (int row = 0; row < 25; ++row) {
      // Attribute 0x1E is none of the five the box uses, so a cell that was never drawn comes out
      // as '?' in the attribute map.
      for (int column = 0; column < 80; ++column) pc->PutCell(column, row, 'x', 0x1E);
    }
    unit = std::make_unique<VideoDateUnit>(*pc);
  }
  void Draw(uint16_t month, uint16_t year, uint16_t today) {
    DrawMonth(*unit, month, year, kX, kY, kColours, today);
  }
  // Rows of the box and one cell around it, the line characters shown as UTF-8.
  std::string Picture() const {
    std::string text;
    // Rows 5 to 22 and columns 25 to 55 take in one cell beyond each side of the box, where the
    // x's must survive.
    for (int row = kY - 1; row <= kY + 16; ++row) {
      for (int column = kX - 1; column <= kX + 29; ++column) {
        text += Utf8Of(pc->CharAt(column - 1, row - 1));
      }
      text += "\n";
    }
    return text;
  }
  // The box's attributes as letters: f frame, h header, d day, t today, o other month.
  std::string AttributeMap() const {
    static const std::map<uint8_t, char> letters = {
        {kFrame, 'f'}, {kHeader, 'h'}, {kDay, 'd'}, {kToday, 't'}, {kOther, 'o'}};
    std::string text;
    for (int row = kY; row <= kY + 15; ++row) {
      for (int column = kX; column <= kX + 28; ++column) {
        const auto it = letters.find(pc->AttrAt(column - 1, row - 1));
        text += it != letters.end() ? it->second : '?';
      }
      text += "\n";
    }
    return text;
  }
  std::string Cell(int k) const {
    // Cell k counts from 0 along the weeks, and each day is four columns and two rows from the
    // next. For k = 8 the 0-based column is 26 + 4 = 30 and the row 6 + 3 + 2 = 11. The left
    // border is skipped because kX, a 1-based column, is used here as a 0-based one.
    std::string text;
    for (int i = 0; i < 3; ++i)
      text += static_cast<char>(pc->CharAt(kX + 4 * (k % 7) + i, kY + 3 + 2 * (k / 7)));
    return text;
  }
  // Looks at the first of the day's three cells only; the attribute maps cover the others.
  uint8_t CellAttr(int k) const { return pc->AttrAt(kX + 4 * (k % 7), kY + 3 + 2 * (k / 7)); }
  std::string Title() const {
    std::string text;
    // Reads the 27 cells between the side borders. Row kY counted from 0 is the box's second row,
    // just under the top border.
    for (int column = kX + 1; column <= kX + 27; ++column)
      text += static_cast<char>(pc->CharAt(column - 1, kY));
    return text;
  }

  // Destruction runs in reverse order, so the unit goes before the PC it was built on, and the PC
  // before its backend.
  HeadlessBackend backend;
  std::unique_ptr<Pc> pc;
  std::unique_ptr<VideoDateUnit> unit;
};

TEST(DrawMonth, MonthBeginningOnSundayGetsAWholeWeekOfTheMonthBefore) {
  Grid grid;
  // Seven days of January, the 28 of February and seven of March fill the 42 cells exactly.
  grid.Draw(2, 2026, 1);
  EXPECT_EQ(grid.Picture(),
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
            "x╔═══════════════════════════╗x\n"
            "x║      February - 2026      ║x\n"
            "x║Sun Mon Tue Wed Thu Fri Sat║x\n"
            "x╟───┬───┬───┬───┬───┬───┬───╢x\n"
            "x║ 25│ 26│ 27│ 28│ 29│ 30│ 31║x\n"
            "x╟───┼───┼───┼───┼───┼───┼───╢x\n"
            "x║  1│  2│  3│  4│  5│  6│  7║x\n"
            "x╟───┼───┼───┼───┼───┼───┼───╢x\n"
            "x║  8│  9│ 10│ 11│ 12│ 13│ 14║x\n"
            "x╟───┼───┼───┼───┼───┼───┼───╢x\n"
            "x║ 15│ 16│ 17│ 18│ 19│ 20│ 21║x\n"
            "x╟───┼───┼───┼───┼───┼───┼───╢x\n"
            "x║ 22│ 23│ 24│ 25│ 26│ 27│ 28║x\n"
            "x╟───┼───┼───┼───┼───┼───┼───╢x\n"
            "x║  1│  2│  3│  4│  5│  6│  7║x\n"
            "x╚═══╧═══╧═══╧═══╧═══╧═══╧═══╝x\n"
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n");
  // Only the shown month's 1 blinks, not the 1 of March.
  EXPECT_EQ(grid.AttributeMap(),
            "fffffffffffffffffffffffffffff\n"
            "fffffffffffffffffffffffffffff\n"
            "fhhhhhhhhhhhhhhhhhhhhhhhhhhhf\n"
            "fffffffffffffffffffffffffffff\n"
            "fooofooofooofooofooofooofooof\n"
            "fffffffffffffffffffffffffffff\n"
            "ftttfdddfdddfdddfdddfdddfdddf\n"
            "fffffffffffffffffffffffffffff\n"
            "fdddfdddfdddfdddfdddfdddfdddf\n"
            "fffffffffffffffffffffffffffff\n"
            "fdddfdddfdddfdddfdddfdddfdddf\n"
            "fffffffffffffffffffffffffffff\n"
            "fdddfdddfdddfdddfdddfdddfdddf\n"
            "fffffffffffffffffffffffffffff\n"
            "fooofooofooofooofooofooofooof\n"
            "fffffffffffffffffffffffffffff\n");
}

// The grid's first cell is the Sunday before the 1st, or a week earlier when the 1st
// is a Sunday; every cell then follows day by day.
TEST(DrawMonth, EveryCellShowsTheRightDayInTheRightColour) {
  std::vector<std::pair<unsigned, int>> months;
  // Both ends of the year range, where the grid reaches into years 0 and 10000, and century years
  // with and without a leap day.
  for (int year : {1, 1900, 2000, 2024, 2026, 2100, 9999}) {
    for (unsigned month = 1; month <= 12; ++month) months.emplace_back(month, year);
  }
  for (const auto& [month, year] : months) {
    SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
    // A new grid for each month, so a cell the drawing skips cannot pass with a number left by the
    // month before.
    Grid grid;
    // February has no 30th, so a 30 in its grid belongs to January and must not blink.
    const uint16_t today = 30;
    grid.Draw(month, year, today);
    const chr::sys_days first{chr::year{year} / chr::month{month} / 1};
    const unsigned weekday = chr::weekday{first}.c_encoding();
    // January 2026 begins on a Thursday, weekday 4, so its grid starts on 28 December and ends on
    // 7 February. At most 7 + 31 = 38 cells are needed before the next month begins.
    const chr::sys_days start = first - chr::days{weekday == 0 ? 7 : weekday};
    for (int k = 0; k < 42; ++k) {
      const chr::year_month_day date{start + chr::days{k}};
      const unsigned day = unsigned{date.day()};
      const std::string number = std::to_string(day);
      ASSERT_EQ(grid.Cell(k), std::string(3 - number.size(), ' ') + number) << "cell " << k;
      // The month alone is enough: 42 days in a row cannot reach the same month of another year.
      const bool shown = date.month() == chr::month{month};
      // Being outside the shown month is decided first, so a neighbouring month's day with today's
      // number keeps the other colour.
      const uint8_t expected = !shown ? kOther : day == today ? kToday : kDay;
      ASSERT_EQ(grid.CellAttr(k), expected) << "cell " << k;
    }
  }
}

TEST(DrawMonth, TitleIsTheTrimmedNameAndYearCentredInTheBox) {
  // When the spare cells are odd in number, the extra one goes to the right: "May - 2026" leaves
  // 17 of 27, split 8 and 9.
  const std::tuple<uint16_t, uint16_t, std::string> cases[] = {
      {5, 2026, std::string(8, ' ') + "May - 2026" + std::string(9, ' ')},
      {9, 2026, std::string(5, ' ') + "September - 2026" + std::string(6, ' ')},
      {1, 1, std::string(8, ' ') + "January - 1" + std::string(8, ' ')},
      {12, 9999, std::string(6, ' ') + "December - 9999" + std::string(6, ' ')},
  };
  for (const auto& [month, year, expected] : cases) {
    Grid grid;
    grid.Draw(month, year, 1);
    EXPECT_EQ(grid.Title(), expected);
  }
}

TEST(DrawMonth, RedrawingAnotherMonthLeavesNothingOfTheFirst) {
  Grid once, twice;
  once.Draw(3, 2026, 5);
  // February's title is longer than March's, so letters could be left over at its ends. Both
  // months begin on a Sunday, which puts the 17th in the same cell, and its blinking has to be
  // gone after the second drawing.
  twice.Draw(2, 2026, 17);
  twice.Draw(3, 2026, 5);
  EXPECT_EQ(twice.Picture(), once.Picture());
  EXPECT_EQ(twice.AttributeMap(), once.AttributeMap());
}

}  // namespace
}  // namespace calendar
