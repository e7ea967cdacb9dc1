// Window follow: the top line, cursor row and horizontal scroll that follow the cursor,
// the rows moved by BIOS scrolls, GotoText, and windows too small for the usual rules.
#include <gtest/gtest.h>

#include "tests/engine/core_test_support.h"

namespace engine_test {
namespace {

using engine::kTextStart;
using engine::Pos;

// With ten text rows the cursor's lowest resting row is kH - 1 = 9, which keeps the following line
// visible on row 10. A redraw row of kH + 1 = 11 lies past the last row, so no row is pending.
constexpr int kH = 10;  // text rows of the default window
const std::string kForty = CountedLines(40);

// The index counts from 0, so Line(10) is the line that reads L11. The offsets are worked out from
// kForty, so they hold only while the engine's text keeps the same line lengths.
Pos Line(int index) { return LinePos(kForty, index); }

// Going down, the new top is cur - 8, which puts the cursor on row 9: cur 14 gives top 6, cur 30
// gives top 22. Going up, the cursor's line itself becomes the top. A shift of one or two lines
// down moves the rows and leaves only the uncovered ones pending, from row 10 or 9; three or more
// redraws from row 1. A redraw already pending at row 2 travels up with the text to row 1.
TEST_F(EngineTest, ScrollVDecidesTopLineRowAndRedraw) {
  struct Case {
    int top, cur, redraw_row;
    int expect_top, expect_row, expect_redraw_row;
  };
  const Case cases[] = {
      {5, 5, 11, 5, 1, 11},  {5, 9, 11, 5, 5, 11}, {5, 13, 11, 5, 9, 11},  // in view
      {5, 14, 11, 6, 9, 10}, {5, 15, 11, 7, 9, 9}, {5, 14, 2, 6, 9, 1},    // rows move up
      {5, 14, 1, 6, 9, 1},   {5, 16, 11, 8, 9, 1}, {0, 30, 11, 22, 9, 1},  // redrawn
      {5, 4, 11, 4, 1, 11},  {5, 3, 11, 3, 1, 1},  {5, 0, 11, 0, 1, 1},    // above
  };
  for (const Case& c : cases) {
    EngineHost h;
    engine::Engine& e = DirectEngine(h, kForty);
    // The table's rows are worked out for a window of exactly ten.
    ASSERT_EQ(e.window.WinLastRow, kH);
    e.LayoutWindow();
    e.text.TopLine = Line(c.top);
    e.text.CurLine = Line(c.cur);
    e.window.RedrawRow = static_cast<uint8_t>(c.redraw_row);
    e.ScrollV();
    const std::string what = std::to_string(c.top) + "->" + std::to_string(c.cur);
    EXPECT_EQ(e.text.TopLine, Line(c.expect_top)) << what;
    EXPECT_EQ(e.window.CursorRow, c.expect_row) << what;
    EXPECT_EQ(e.window.RedrawRow, c.expect_redraw_row) << what;
  }
}

TEST_F(EngineTest, ScrollVDoesNothingWhileOutputIsOff) {
  engine::Engine& e = DirectEngine(host, kForty);
  e.text.TopLine = Line(5);
  e.text.CurLine = Line(30);
  e.window.CursorRow = 4;
  e.video.DisplayOn = false;
  e.ScrollV();
  EXPECT_EQ(e.text.TopLine, Line(5));
  EXPECT_EQ(e.window.CursorRow, 4);
}

TEST_F(EngineTest, RowsMoveWithTheWindowAndTheRowBelowTheCursorIsDrawn) {
  engine::Engine& e = DirectEngine(host, kForty);  // the window shows L01..L10
  ASSERT_EQ(host.WindowRow(3).substr(0, 3), "L03");
  e.LayoutWindow();
  e.window.RedrawRow = kH + 1;
  // Line(10) reads L11, so the top becomes Line(2), L03, and the old rows 3 to 10 land on rows 1
  // to 8. Row 10 then needs L12, which was not on the screen before.
  e.text.CurLine = Line(10);  // two lines past row 9
  e.ScrollV();
  EXPECT_EQ(host.WindowRow(1).substr(0, 3), "L03");
  EXPECT_EQ(host.WindowRow(8).substr(0, 3), "L10");
  EXPECT_EQ(host.WindowRow(10).substr(0, 3), "L12");
  // Nothing moved outside the window's text rows.
  EXPECT_EQ(host.ScreenRow(host.record.WinBottom + 1), std::string(80, ' '));
  EXPECT_EQ(host.ScreenRow(host.record.WinTop + 1)[host.record.WinLeft - 1], ' ');
}

TEST_F(EngineTest, LineDownOnTheLastCursorRowScrollsOneLine) {
  for (bool drawn_between : {false, true}) {
    EngineHost h;
    h.Load(kForty);
    h.Keys("Down Down Down Down Down Down Down Down");
    if (drawn_between) h.backend.WaitIdle();
    h.Run("Down");
    EXPECT_EQ(h.E().window.CursorRow, kH - 1);
    EXPECT_EQ(h.E().text.TopLine, Line(1));
    std::string expected;
    // Rows L02 to L11, zero-padded and joined by line breaks with none at the end.
    for (int i = 2; i <= 11; ++i)
      expected += (i > 2 ? "\nL" : "L") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    EXPECT_EQ(h.WindowText(), expected) << "drawn between: " << drawn_between;
  }
}

// The window shows 60 cells, columns 0 to 59. A cursor past the right edge gives a scroll of
// cursor - 59, so 200 gives 141; one left of the scroll becomes the scroll itself, at column 0.
// Any change of scroll shifts every row, hence the redraw from row 1.
TEST_F(EngineTest, ScrollHKeepsTheCursorInsideTheWindow) {
  struct Case {
    int hscroll, cursor;
    int expect_hscroll, expect_col;
  };
  const Case cases[] = {
      {0, 59, 0, 59},     {0, 60, 1, 59},      {0, 200, 141, 59},   {100, 50, 50, 0},
      {100, 100, 100, 0}, {100, 159, 100, 59}, {100, 160, 101, 59}, {100, 99, 99, 0},
  };
  for (const Case& c : cases) {
    EngineHost h;
    engine::Engine& e = DirectEngine(h, "abc");
    ASSERT_EQ(e.window.WinLastCol, 60);
    e.LayoutWindow();
    e.window.HScroll = static_cast<uint8_t>(c.hscroll);
    e.line.Cursor = static_cast<uint16_t>(c.cursor);
    e.window.RedrawRow = kH + 1;
    e.ScrollH();
    const bool moved = c.expect_hscroll != c.hscroll;
    EXPECT_EQ(e.window.HScroll, c.expect_hscroll) << c.hscroll << "/" << c.cursor;
    EXPECT_EQ(e.window.CursorCol, c.expect_col) << c.hscroll << "/" << c.cursor;
    EXPECT_EQ(e.window.RedrawRow, moved ? 1 : kH + 1) << c.hscroll << "/" << c.cursor;
  }
}

// Offsets count the bytes of the text, line ends included: "last" starts at 9 and the text ends at
// 13. Targets beyond that stop at the end, cell 4 of the last line.
TEST_F(EngineTest, GotoTextPutsTheCursorOnTheCellOfThePosition) {
  const std::string text = "abc\r\n\tx\r\nlast";
  struct Case {
    int offset;  // from the text start
    int line;
    int cell;
  };
  const Case cases[] = {
      {0, 0, 0}, {3, 0, 3},  {5, 1, 0},   {6, 1, 1},  // after a TAB: its first filler
      {9, 2, 0}, {13, 2, 4}, {100, 2, 4}, {60000, 2, 4},
  };
  for (const Case& c : cases) {
    EngineHost h;
    engine::Engine& e = DirectEngine(h, text);
    e.LayoutWindow();
    e.GotoText(static_cast<Pos>(kTextStart + c.offset));
    EXPECT_EQ(e.text.CurLine, LinePos(text, c.line)) << c.offset;
    EXPECT_EQ(e.line.Cursor, c.cell) << c.offset;
    EXPECT_TRUE(e.line.LineLoaded);
  }
}

TEST_F(EngineTest, GotoTextStoresTheLineItLeavesAndFollowsFarTargets) {
  engine::Engine& e = DirectEngine(host, kForty);
  e.LayoutWindow();
  e.LoadLine();
  // The change is made in the line buffer alone, so finding it in the text afterwards proves that
  // GotoText stored the line before leaving. It replaces one character by another, which keeps the
  // offset of Line(30) valid.
  e.line.LB[0] = 'Z';
  e.GotoText(static_cast<Pos>(Line(30) + 1));
  EXPECT_EQ(e.At(kTextStart), 'Z');
  EXPECT_EQ(e.window.CursorRow, kH - 1);
  EXPECT_EQ(e.text.TopLine, Line(22));
  EXPECT_EQ(e.line.Cursor, 1);
}

TEST_F(EngineTest, WindowsOfFewerThanThreeRowsStayInsideAndKeepTheCursorLineOnTop) {
  for (int rows : {0, 1, 2}) {
    EngineHost h;
    h.y2 = static_cast<uint8_t>(h.y1 + rows);
    std::vector<int> cursor_rows;
    // Recording at each idle call checks the cursor row between keys as well as at the end.
    h.idle_hook = [&](uint16_t, uint16_t) { cursor_rows.push_back(h.E().window.CursorRow); };
    h.Load(CountedLines(30));
    for (const char* key : {"Down", "Down", "Down", "Up", "PgDn", "PgUp", "^Z", "^W", "Ctrl-PgDn",
                            "Ctrl-End", "Ctrl-Home", "Up"}) {
      h.Keys(key);
      h.backend.WaitIdle();
    }
    h.Run();
    const auto& r = h.record;
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        if (row >= r.WinTop && row <= r.WinBottom && col >= r.WinLeft && col <= r.WinRight) {
          continue;
        }
        // An assertion that stops at the first stray cell keeps a spilled row from reporting
        // dozens of failures.
        ASSERT_EQ(h.pc.CharAt(col, row), ' ') << rows << " rows: " << col << "," << row << "\n"
                                              << h.Dump();
        ASSERT_EQ(h.pc.AttrAt(col, row), 0x07) << rows << " rows: " << col << "," << row;
      }
    }
    // With no text row the cursor row is 0; with one or two it stays 1, so the top line has to be
    // the cursor's line.
    for (int row : cursor_rows) ASSERT_EQ(row, std::min(rows, 1)) << rows << " rows";
    EXPECT_EQ(h.E().text.TopLine, h.E().text.CurLine) << rows;
  }
}

}  // namespace
}  // namespace engine_test
