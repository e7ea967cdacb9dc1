// The toolkit basics: screen slots, cursor shapes, clipped and centred writes, the two
// key reads and the string helpers.
#include "platform/toolkit/toolkit.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/toolkit/window.h"

namespace toolkit {
namespace {

using platform::HeadlessBackend;
using platform::RowText;

// Drives the toolkit's free functions on an emulated PC, then reads back page cells, cursor state
// or return values. The fixture gives each of its tests a fresh headless backend, which scripts
// input and device state, and a Pc built on it. Toolkit columns and rows count from 1 while the Pc
// accessors count from 0, so expected positions are one lower. The string helpers need no machine
// and are tested without the fixture.
class ToolkitTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  // Must stay declared after backend: members are built in declaration order, and pc takes backend
  // by reference.
  platform::Pc pc{backend};
};

TEST_F(ToolkitTest, SlotsRestoreTheWholeScreenWithCursorPlaceAndShape) {
  WriteString(pc, 1, 1, 14, 4, "before");
  // Row comes first here, counted from 0; WriteString takes the column first.
  pc.SetCursorPosition(3, 4);
  pc.SetCursorShape(1, 9);
  SaveScreen(pc, 12);
  SaveScreen(pc, 20);
  WriteString(pc, 1, 1, 7, 0, "after!");
  pc.SetCursorPosition(0, 0);
  HideCursor(pc);
  RestoreScreen(pc, 12);
  EXPECT_EQ(RowText(pc, 0).substr(0, 6), "before");
  // Background 4 in the high nibble, foreground 14 in the low: 4 * 16 + 14 = 0x4E.
  EXPECT_EQ(pc.AttrAt(0, 0), 0x4E);
  EXPECT_EQ(pc.CursorPosition(), (std::pair<uint8_t, uint8_t>{3, 4}));
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{1, 9}));
  ReleaseScreen(pc, 12);
  // Overwrites the restored text so that a restore from the released slot would show.
  WriteString(pc, 1, 1, 7, 0, "after!");
  RestoreScreen(pc, 12);  // released: nothing to restore
  EXPECT_EQ(RowText(pc, 0).substr(0, 6), "after!");
  RestoreScreen(pc, 20);  // another slot is untouched by the release
  EXPECT_EQ(RowText(pc, 0).substr(0, 6), "before");
}

// A cell's own character goes with the cell: a write over it takes it away, a scroll
// moves it, and a screen slot or a window's saved cells put it back.
TEST_F(ToolkitTest, OwnCharactersFollowTheirCells) {
  using platform::ShownRow;
  auto starts = [&](int row, const std::string& text) {
    return ShownRow(pc, row).substr(0, text.size()) == text;
  };
  // Readers of the image skip the rows it does not mark as holding a character.
  auto rows_marked = [&] {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        const bool marked = (pc.Image().own_rows >> row) & 1;
        if (pc.OwnCellAt(column, row).character != 0 && !marked) return false;
      }
    }
    return true;
  };
  auto put_quotes = [&] {
    pc.PutCell(1, 2, 0xFE, 0x13);
    pc.SetOwnCharacter(1, 2, U'\u201C', 0x1E);
    pc.PutCell(2, 2, 0xFE, 0x13);
    pc.SetOwnCharacter(2, 2, U'\u201D', 0x1E);
  };
  put_quotes();
  EXPECT_TRUE(starts(2, " \u201C\u201D ")) << ShownRow(pc, 2);
  EXPECT_EQ(platform::ShownAttrAt(pc, 1, 2), 0x1E);
  EXPECT_EQ(RowText(pc, 2).substr(0, 4), " \xFE\xFE ");  // the bytes stay the PC's
  pc.PutCell(2, 2, 0xFE, 0x13);                          // written anew: only the square
  EXPECT_TRUE(starts(2, " \u201C\u25A0 ")) << ShownRow(pc, 2);
  pc.ScrollUp(1, 0x07, 0, 0, 24, 79);
  EXPECT_TRUE(starts(1, " \u201C\u25A0 ")) << ShownRow(pc, 1);
  EXPECT_TRUE(rows_marked());
  pc.VideoMemory()[160 + 2] = 'x';  // a direct write over the cell
  EXPECT_TRUE(starts(1, " x\u25A0")) << ShownRow(pc, 1);

  put_quotes();
  SaveScreen(pc, 1);
  {
    Window window(pc, 1, 1, 10, 5, Border::Single, 7, 0);
    EXPECT_TRUE(starts(2, "\u2502  ")) << ShownRow(pc, 2);
  }
  EXPECT_TRUE(starts(2, " \u201C\u201D ")) << ShownRow(pc, 2);
  EXPECT_TRUE(rows_marked());
  pc.SetVideoMode(3);
  EXPECT_EQ(pc.Image().own_rows, 0u);
  RestoreScreen(pc, 1);
  EXPECT_TRUE(starts(2, " \u201C\u201D ")) << ShownRow(pc, 2);
  EXPECT_TRUE(rows_marked());
}

TEST_F(ToolkitTest, CursorShapes) {
  HideCursor(pc);
  // Bit 5 of the start line is the BIOS way to hide the cursor.
  EXPECT_TRUE(pc.CursorShape().first & 0x20);
  NormalCursor(pc);
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{6, 7}));
  pc.SetVideoMode(7);
  HideCursor(pc);
  NormalCursor(pc);
  EXPECT_EQ(pc.CursorShape(), (std::pair<uint8_t, uint8_t>{12, 13}));
}

TEST_F(ToolkitTest, WritesAreClippedAtTheScreenEdgeAndCentred) {
  // Only columns 78, 79 and 80 exist, so "def" is dropped rather than wrapped.
  WriteString(pc, 78, 25, 15, 1, "abcdef");
  EXPECT_EQ(RowText(pc, 24).substr(77), "abc");
  EXPECT_EQ(pc.AttrAt(79, 24), 0x1F);
  WriteString(pc, -1, 2, 7, 0, "xyz");  // starts left of the screen
  EXPECT_EQ(RowText(pc, 1).substr(0, 2), "z ");
  WriteString(pc, 1, 26, 7, 0, "off");  // no row 26: nothing at all
  // 80 - 29 leaves 51 spare cells: 25 go left and the odd one goes right.
  WriteCentred(pc, 22, 1, 80, 14, 4, std::string(29, 'L'));
  EXPECT_EQ(RowText(pc, 21).find('L'), 25u);  // column 26
  EXPECT_EQ(RowText(pc, 21).rfind('L'), 53u);
  WriteCentred(pc, 3, 10, 13, 7, 0, "toolong");  // wider than the span: from its left
  EXPECT_EQ(RowText(pc, 2).substr(9, 7), "toolong");
  WriteCentred(pc, 4, 1, 4, 7, 0, "ab");
  EXPECT_EQ(RowText(pc, 3).substr(0, 4), " ab ");
}

TEST_F(ToolkitTest, ExtendedKeyReaderGivesZeroThenTheScanCode) {
  backend.Keys("Left Esc K");
  ExtendedKeyReader reader;
  EXPECT_EQ(reader.Read(pc), 0);
  EXPECT_EQ(reader.Read(pc), 0x4B);
  EXPECT_EQ(reader.Read(pc), 0x1B);
  EXPECT_EQ(reader.Read(pc), 'K');
}

TEST_F(ToolkitTest, ReadKeyGivesExtendedKeysAbove128AndMouseButtons) {
  backend.Keys("Up Enter");
  backend.Mouse(platform::MouseButton::Left, 9, 4);
  backend.Mouse(platform::MouseButton::Right, 0, 0);
  // Scan code 0x48 plus 0x80.
  EXPECT_EQ(ReadKey(pc), 0xC8);
  EXPECT_EQ(ReadKey(pc), 0x0D);
  EXPECT_EQ(ReadKey(pc), kMouseLeft);
  // Checked before the next read, which takes another click; the backend's 9, 4 becomes 10, 5.
  EXPECT_EQ(LastMousePlace().column, 10);
  EXPECT_EQ(LastMousePlace().row, 5);
  EXPECT_EQ(ReadKey(pc), kMouseRight);
  EXPECT_FALSE(backend.MouseWanted());  // mouse reports only while a read waits
}

TEST_F(ToolkitTest, ReadKeySleepsWhileWaiting) {
  backend.WaitIdle();
  backend.Type("a");
  EXPECT_EQ(ReadKey(pc), 'a');
  EXPECT_EQ(backend.IdleWaits(), 1);
}

TEST_F(ToolkitTest, ScrollLockTestAndSwitchOff) {
  EXPECT_FALSE(ScrollLockOn(pc));
  backend.ScrollLockKey();
  EXPECT_FALSE(KeyPressed(pc));
  EXPECT_TRUE(ScrollLockOn(pc));
  ScrollLockOff(pc);
  EXPECT_FALSE(ScrollLockOn(pc));
}

TEST(ToolkitStrings, UpperCaseOnlyTouchesAsciiLetters) {
  // 0x84 is outside ASCII and passes unchanged.
  EXPECT_EQ(UpperCase("/qv a\x84z"), "/QV A\x84Z");
}

// The whole text must be a number within int16_t; anything else gives 0, with no partial result
// for "12x".
TEST(ToolkitStrings, StringToInt) {
  struct Case {
    const char* text;
    int16_t value;
  } cases[] = {{"", 0},
               {"70", 70},
               {"300", 300},
               {"-5", -5},
               {"+7", 7},
               {"abc", 0},
               {"12x", 0},
               {" 5", 0},
               {"-", 0},
               {"32767", 32767},
               {"-32768", -32768},
               {"32768", 0},
               {"99999999999", 0},
               {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
  // The low byte of 300 is 300 - 256 = 44.
  EXPECT_EQ(StringToInt("300") & 0xFF, 44);
}

TEST_F(ToolkitTest, PrinterReadyFollowsThePrinter) {
  EXPECT_TRUE(PrinterReady(pc));
  backend.SetPrinterReady(false);
  EXPECT_FALSE(PrinterReady(pc));
}

}  // namespace
}  // namespace toolkit
