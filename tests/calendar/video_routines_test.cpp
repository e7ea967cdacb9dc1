// Boxes and strings written straight into video memory, the cursor they leave, and
// the adapter ports they touch.
#include "calendar/video_routines.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_backend.h"

namespace calendar {
namespace {

using platform::AttrAt;
using platform::HeadlessBackend;
using platform::Pc;

// A PC whose screen is covered with a marker, so untouched cells are visible.
struct Fixture {
  // The adapter kind is set before Pc and the unit are built, so both start on the chosen adapter.
  // The fill attribute 0x1E differs from those the tests write, so an attribute change shows as
  // well as a character change.
  explicit Fixture(bool colour = true) {
    backend.SetColour(colour);
    pc = std::make_unique<Pc>(backend);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) pc->PutCell(column, row, '.', 0x1E);
    }
    unit = std::make_unique<VideoDateUnit>(*pc);
  }
  // Character at a 1-based cell, as the writers address it.
  char At(int column, int row) const { return static_cast<char>(pc->CharAt(column - 1, row - 1)); }
  uint8_t Attr(int column, int row) const { return pc->AttrAt(column - 1, row - 1); }
  std::pair<int, int> Cursor() const {  // 1-based (column, row)
    // CursorPosition gives row first and counts from 0. Swapping and adding 1 makes the result
    // comparable with the column and row passed to PutString.
    const auto [row, column] = pc->CursorPosition();
    return {column + 1, row + 1};
  }

  // Declaration order matters: Pc is built on the backend and the unit on Pc, and destruction runs
  // the other way round.
  HeadlessBackend backend;
  std::unique_ptr<Pc> pc;
  std::unique_ptr<VideoDateUnit> unit;
};

// One style number with the six border characters it must give. Styles 5 and 0xB1 expect the style
// number itself as the character in all six places.
struct StyleCase {
  uint16_t style;
  uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

TEST(DrawBox, DrawsTheBorderOfEachStyleAndLeavesTheInsideAlone) {
  const StyleCase cases[] = {
      {1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
      {2, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
      {3, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
      {4, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
      {5, 5, 5, 5, 5, 5, 5},
      {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    Fixture f;
    f.unit->DrawBox(26, 6, 54, 21, c.style, 0x70);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool left = column == 26, right = column == 54, top = row == 6, bottom = row == 21;
        const bool inside_span = column >= 26 && column <= 54 && row >= 6 && row <= 21;
        const bool border = inside_span && (left || right || top || bottom);
        // The order of these tests matters: a corner first gets the horizontal and then the
        // vertical character, and the corner tests overwrite both. Cells inside the frame keep the
        // marker.
        uint8_t expected = '.';
        if (border) {
          if (top || bottom) expected = c.horizontal;
          if (left || right) expected = c.vertical;
          if (top && left) expected = c.top_left;
          if (top && right) expected = c.top_right;
          if (bottom && left) expected = c.bottom_left;
          if (bottom && right) expected = c.bottom_right;
        }
        // ASSERT ends the whole test at the first wrong cell, so one misplaced border does not
        // report up to 2000 cells.
        ASSERT_EQ(static_cast<uint8_t>(f.At(column, row)), expected) << column << "," << row;
        ASSERT_EQ(f.Attr(column, row), border ? 0x70 : 0x1E) << column << "," << row;
      }
    }
  }
}

TEST(DrawBox, WritesTheModePortOnlyOnAColourAdapter) {
  using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
  struct Case {
    bool colour;
    uint8_t snow_guard;
    // The complete port traffic of DrawBox and PutString together, in order. A further write by
    // either call would make the list longer and fail the comparison.
    Writes expected;
  };
  const Case cases[] = {
      {true, 0, {{0x3D8, 0x29}}},
      {true, 1, {{0x3D8, 0x21}, {0x3D8, 0x29}}},
      {false, 0, {}},
      {false, 1, {}},
  };
  for (const auto& c : cases) {
    Fixture f(c.colour);
    EXPECT_EQ(f.unit->VideoSegment(), c.colour ? 0xB800 : 0xB000);
    f.unit->SnowGuard = c.snow_guard;
    f.unit->DrawBox(2, 2, 10, 5, 1, 0x07);
    f.unit->PutString('H', "text", 3, 3, 0x07);
    EXPECT_EQ(f.pc->PortWrites(), c.expected)
        << "colour " << c.colour << " guard " << int{c.snow_guard};
    // The top left corner must be on screen in each case, so the box does not depend on the port
    // writes or the guard.
    EXPECT_EQ(f.At(2, 2), '\xDA');
  }
}

TEST(PutString, WritesInBothDirectionsAndLeavesTheCursorAfterTheText) {
  struct Case {
    char direction;
    std::string text;
    int column, row;
    std::vector<std::pair<int, int>> cells;  // where the characters land
    std::pair<int, int> cursor;
  };
  // Vertical text leaves the cursor right of its last character: "abc" from (30,9) ends at
  // (30,11), cursor (31,11). Horizontal text runs on from column 80 to column 1 of the next row.
  // Either case of V means vertical, and 'x' goes horizontally. An empty text only places the
  // cursor at the start cell.
  const Case cases[] = {
      {'V', "abc", 30, 9, {{30, 9}, {30, 10}, {30, 11}}, {31, 11}},
      {'v', "ab", 1, 1, {{1, 1}, {1, 2}}, {2, 2}},
      {'H', "abc", 10, 4, {{10, 4}, {11, 4}, {12, 4}}, {13, 4}},
      {'x', "abc", 78, 5, {{78, 5}, {79, 5}, {80, 5}}, {1, 6}},
      {'H', "abcd", 79, 5, {{79, 5}, {80, 5}, {1, 6}, {2, 6}}, {3, 6}},
      {'H', "", 40, 12, {}, {40, 12}},
      {'V', "", 40, 12, {}, {40, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.direction) + " '" + c.text + "'");
    Fixture f;
    f.unit->PutString(c.direction, c.text, c.column, c.row, 0x4F);
    // Counts the cells that no longer hold the marker, so stray writes outside the expected cells
    // are caught. This works because no text in the table contains a dot.
    int written = 0;
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const auto [column, row] = c.cells[i];
      EXPECT_EQ(f.At(column, row), c.text[i]) << column << "," << row;
      EXPECT_EQ(f.Attr(column, row), 0x4F);
    }
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) written += f.At(column, row) != '.';
    }
    EXPECT_EQ(written, static_cast<int>(c.text.size()));
    EXPECT_EQ(f.Cursor(), c.cursor);
  }
}

TEST(PutString, ColumnZeroStartsAtTheCursorAndIgnoresTheRow) {
  Fixture f;
  f.pc->SetCursorPosition(2, 9);  // column 10, row 3
  f.unit->PutString('H', "hi", 0, 20, 0x07);
  EXPECT_EQ(f.At(10, 3), 'h');
  EXPECT_EQ(f.At(11, 3), 'i');
  EXPECT_EQ(f.Cursor(), std::make_pair(12, 3));
  // Starts where the first call left the cursor, at (12,3). The row argument 1 must have no
  // effect.
  f.unit->PutString('V', "yo", 0, 1, 0x07);
  EXPECT_EQ(f.At(12, 3), 'y');
  EXPECT_EQ(f.At(12, 4), 'o');
  EXPECT_EQ(f.Cursor(), std::make_pair(13, 4));
}

TEST(PutString, DropsCellsPastTheEndOfThePage) {
  Fixture f;
  f.unit->PutString('H', "abc", 79, 25, 0x07);
  EXPECT_EQ(f.At(79, 25), 'a');
  EXPECT_EQ(f.At(80, 25), 'b');
  f.unit->PutString('V', "xyz", 5, 24, 0x07);
  EXPECT_EQ(f.At(5, 24), 'x');
  EXPECT_EQ(f.At(5, 25), 'y');
  // The 'c' of the horizontal text would land here if writing wrapped from the last cell to the
  // top of the page.
  EXPECT_EQ(f.At(1, 1), '.');
}

}  // namespace
}  // namespace calendar
