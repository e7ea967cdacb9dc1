// The code page table, the attribute-to-pen mapping and the SGR changes, and the line a
// fatal end leaves on standard error.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/pc/cp437.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {
namespace {

// The table must be one to one, since a byte shown as a glyph has to come back as the same byte
// when that glyph is typed.
TEST(TerminalCp437, EveryByteRoundTripsThroughOneGlyph) {
  // One flag for each Unicode code point, so a glyph can be used as the index directly; this puts
  // about a megabyte on the stack.
  std::array<bool, 0x110000> seen{};
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_FALSE(seen[glyph]) << "two bytes share U+" << std::hex << static_cast<int>(glyph);
    seen[glyph] = true;
    std::optional<uint8_t> back = UnicodeToCp437(glyph);
    // This one stops the test, because the next line reads the optional and may not do so when it
    // is empty.
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  // A character outside the code page gives no value, not a substitute byte.
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

// AppendGlyph shows byte 00h as a space, while the round trip above needs 00h and 20h to have
// different glyphs: the blank is made when the glyph is written, not in the table.
TEST(TerminalCp437, GlyphsAsUtf8) {
  struct {
    uint8_t byte;
    const char* utf8;
  } const cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x41, "A"},      {0x7F, "\u2302"},
      {0x82, "\u00E9"}, {0xB3, "\u2502"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
      {0xE1, "\u00DF"}, {0xFB, "\u221A"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendGlyph(out, c.byte);
    EXPECT_EQ(out, c.utf8) << static_cast<int>(c.byte);
  }
  EXPECT_EQ(Cp437ToUtf8(std::string("\xc9\xcd\xbb", 3)), "\u2554\u2550\u2557");
}

TEST(TerminalColours, CgaOrderToAnsiOrder) {
  // CGA has blue in bit 0 and red in bit 2, ANSI the other way round; green and the bright bit
  // keep their places. So 3 (blue and green) becomes 6, and 9 (bright blue) becomes 12.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int cga = 0; cga < 16; ++cga) EXPECT_EQ(CgaToAnsi(cga), ansi[cga]) << cga;
}

// Colours are in ANSI order, and -1 stands for the terminal's own colour.
Pen MakePen(int fg, int bg, bool bold = false, bool underline = false, bool blink = false,
            bool reverse = false) {
  return Pen{static_cast<int8_t>(fg), static_cast<int8_t>(bg), bold, underline, blink, reverse};
}

TEST(TerminalColours, AttributeToPen) {
  // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blinks. 1Eh is
  // foreground 14 on background 1, in ANSI order 11 on 4. With 8 colours, 11 becomes 3 and bold.
  // In mode 7 the number of colours plays no part.
  struct {
    const char* what;
    uint8_t attribute, mode;
    int colours;
    Pen pen;
    bool invisible;
  } const cases[] = {
      {"yellow on blue", 0x1E, 3, 256, MakePen(11, 4), false},
      {"yellow on red", 0x4E, 3, 16, MakePen(11, 1), false},
      {"cyan on blue", 0x13, 3, 16, MakePen(6, 4), false},
      {"black on grey", 0x70, 3, 16, MakePen(0, 7), false},
      {"brown on black", 0x06, 3, 16, MakePen(3, 0), false},
      {"07h is the terminal's own colours", 0x07, 3, 16, MakePen(-1, -1), false},
      {"blinking 07h", 0x87, 3, 16, MakePen(-1, -1, false, false, true), false},
      {"blinking white on red", 0xCF, 3, 16, MakePen(15, 1, false, false, true), false},
      {"8 colours: bright is bold", 0x1E, 3, 8, MakePen(3, 4, true), false},
      {"8 colours: bright white", 0x0F, 3, 8, MakePen(7, 0, true), false},
      {"no colours: dark on light is reverse", 0x70, 3, 0,
       MakePen(-1, -1, false, false, false, true), false},
      {"no colours: bright stays bold", 0x1F, 3, 0, MakePen(-1, -1, true, false, false, false),
       false},
      {"mono normal", 0x07, 7, 256, MakePen(-1, -1), false},
      {"mono bright", 0x0F, 7, 256, MakePen(-1, -1, true), false},
      {"mono underline", 0x01, 7, 256, MakePen(-1, -1, false, true), false},
      {"mono bright underline", 0x09, 7, 256, MakePen(-1, -1, true, true), false},
      {"mono reverse", 0x70, 7, 256, MakePen(-1, -1, false, false, false, true), false},
      {"mono blinking reverse", 0xF0, 7, 256, MakePen(-1, -1, false, false, true, true), false},
      {"mono blinking", 0x87, 7, 256, MakePen(-1, -1, false, false, true), false},
      {"mono 00h invisible", 0x00, 7, 256, MakePen(-1, -1), true},
      {"mono 08h invisible", 0x08, 7, 256, MakePen(-1, -1), true},
      {"mono 80h invisible", 0x80, 7, 256, MakePen(-1, -1), true},
      {"mono 88h invisible", 0x88, 7, 256, MakePen(-1, -1), true},
      {"mono colour bytes read as normal", 0x1E, 7, 256, MakePen(-1, -1, true), false},
  };
  for (const auto& c : cases) {
    CellStyle style = StyleFor(c.attribute, c.mode, c.colours);
    EXPECT_EQ(style.pen, c.pen) << c.what;
    EXPECT_EQ(style.invisible, c.invisible) << c.what;
  }
}

TEST(TerminalColours, SgrChanges) {
  // Colours 8 to 15 are sent as 90 to 97, so 11 is 93. Turning bold off takes a reset, which also
  // clears the colours, so these are sent again after the 0. When known is false, the from pen
  // counts for nothing and the whole pen is sent, even if both are equal.
  struct {
    const char* what;
    Pen from, to;
    bool known;
    const char* sgr;
  } const cases[] = {
      {"same pen", MakePen(3, 4), MakePen(3, 4), true, ""},
      {"default to bright yellow on blue", MakePen(-1, -1), MakePen(11, 4), true, "\x1b[93;44m"},
      {"back to default", MakePen(11, 4), MakePen(-1, -1), true, "\x1b[m"},
      {"only the background", MakePen(7, 0), MakePen(7, 1), true, "\x1b[41m"},
      {"bold off resets", MakePen(3, 4, true), MakePen(3, 4), true, "\x1b[0;33;44m"},
      {"bold reset to default", MakePen(-1, -1, true), MakePen(-1, -1), true, "\x1b[m"},
      {"blink and reverse on", MakePen(-1, -1), MakePen(-1, -1, false, false, true, true), true,
       "\x1b[5;7m"},
      {"unknown pen is set whole", MakePen(11, 4), MakePen(11, 4), false, "\x1b[0;93;44m"},
  };
  for (const auto& c : cases) EXPECT_EQ(SgrChange(c.from, c.to, c.known), c.sgr) << c.what;
}

// A screen whose rows are given as text; the rest blank.
struct Screen {
  // 25 rows of 80 cells, each a character byte and its attribute, so a row takes 160 bytes.
  std::array<uint8_t, 4000> cells{};
  // Row and length are not checked: text longer than the rest of its row runs on into the next
  // one, and past row 24 it would leave the array.
  explicit Screen(std::initializer_list<std::pair<int, std::string>> rows) {
    for (int i = 0; i < 4000; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    for (const auto& [row, text] : rows) {
      for (size_t c = 0; c < text.size(); ++c)
        cells[row * 160 + c * 2] = static_cast<uint8_t>(text[c]);
    }
  }
  // The image points into this object's cells, so it may be used only while the object lives.
  // Making it on each call keeps the pointer right for a Screen that was copied.
  ScreenImage Image() const {
    ScreenImage image;
    image.cells = cells.data();
    return image;
  }
};

TEST(TerminalFatalMessage, LowestNonBlankRowAtOrAboveTheMessageRow) {
  struct {
    const char* what;
    Screen screen;
    int message_row;
    const char* line;
  } const cases[] = {
      {"row 25, trailing blanks cut", Screen{{24, "Disk full   "}}, 24, "Disk full"},
      {"row 24 when row 25 is blank", Screen{{23, "Illegal file name x"}}, 24,
       "Illegal file name x"},
      {"the message row, not a row below it", Screen{{22, "reason"}, {24, "status"}}, 23, "reason"},
      {"CP437 as UTF-8", Screen{{24, "Caf\x82 \xb3"}}, 24, "Caf\u00e9 \u2502"},
      {"NUL counts as blank", Screen{{24, std::string("x\0\0", 3)}}, 24, "x"},
      {"a blank screen leaves nothing", Screen{}, 24, ""},
      {"a row out of range is the last row", Screen{{24, "end"}}, 99, "end"},
  };
  for (const auto& c : cases) {
    // The search starts at the message row and goes up, never down: from row 23 it finds the
    // reason on row 22 and passes over the status on row 24. Row 99 is taken as row 24.
    EXPECT_EQ(TerminalBackend::MessageLine(c.screen.Image(), c.message_row), c.line) << c.what;
  }
}

}  // namespace
}  // namespace platform::terminal
