// The screen a pop-up opens over: a pane capture (text with colour sequences) read into
// the first video page, and the files that leave the page blank.
#include "platform/terminal/screen_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace platform {
namespace {

// One cell that the page must show: 0-based column and row, character, attribute.
struct Cell {
  int column, row;
  // Both are raw page bytes: ch is a code page 437 byte, such as 0x82 for é, and attr holds the
  // foreground in its low four bits and the background above them.
  uint8_t ch, attr;
};

// One capture and the cells it must produce. Cells that are not listed go unchecked, so a case
// that cares about the blank rest names a blank cell, as the first one does with column 79, row
// 24.
struct CaptureCase {
  const char* name;
  std::string text;
  std::vector<Cell> cells;
  bool monochrome = false;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

// Collects the character bytes alone, stepping over the attribute after each. Nothing stops at
// column 79: a count that runs past it goes on into the next row, so from + count must stay within
// 80.
std::string Text(const PageCells& page, int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) {
    text += static_cast<char>(page[static_cast<size_t>((row * 80 + column) * 2)]);
  }
  return text;
}

class CaptureCases : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureCases, PageShowsTheCapturedCells) {
  const CaptureCase& c = GetParam();
  const std::optional<CapturedScreen> screen = ReadScreenCapture(c.text, c.monochrome);
  ASSERT_TRUE(screen.has_value());
  const PageCells& page = screen->cells;
  for (const Cell& want : c.cells) {
    // Rows lie one after another, 80 cells of two bytes: column 1, row 1 starts at (80 + 1) * 2 =
    // 162, with its attribute at 163.
    const size_t at = static_cast<size_t>((want.row * 80 + want.column) * 2);
    EXPECT_EQ(page[at], want.ch) << "character at column " << want.column << ", row " << want.row;
    EXPECT_EQ(page[at + 1], want.attr)
        << "attribute at column " << want.column << ", row " << want.row;
  }
}

// The escape sequences number colours with red as 1 and blue as 4, the attribute the other way
// round, so 31 gives 0x04 and 31 with 44 gives 0x14. Bold adds 8 to the foreground: 1;34 gives
// 0x09. Bit 7 stands for blinking, as 0x87 shows, so a bright background falls back to its dark
// colour and 103 gives 0x67. Reverse swaps the two halves: 31 with 7 turns 0x04 into 0x40.
const CaptureCase kCases[] = {
    {"PlainTextRowByRowTheRestBlank",
     "ab\ncd\n",
     {{0, 0, 'a', 0x07},
      {1, 0, 'b', 0x07},
      {2, 0, ' ', 0x07},
      {0, 1, 'c', 0x07},
      {1, 1, 'd', 0x07},
      {0, 2, ' ', 0x07},
      {79, 24, ' ', 0x07}}},
    {"BasicColoursBrightOnesAndBold",
     "\x1b[31mR\x1b[44mB\x1b[0mN\x1b[92mG\x1b[1;34mX\x1b[0;1mW\x1b[0;103mY",
     {{0, 0, 'R', 0x04},
      {1, 0, 'B', 0x14},
      {2, 0, 'N', 0x07},
      {3, 0, 'G', 0x0A},
      {4, 0, 'X', 0x09},
      {5, 0, 'W', 0x0F},
      {6, 0, 'Y', 0x67}}},
    {"DefaultColoursComeBackOnTheirOwn",
     "\x1b[32;41mA\x1b[39mB\x1b[49mC",
     {{0, 0, 'A', 0x42}, {1, 0, 'B', 0x47}, {2, 0, 'C', 0x07}}},
    {"ColourStateRunsOnIntoTheNextLine", "\x1b[36mA\nB", {{0, 1, 'B', 0x03}}},
    {"IndexedColoursTakeTheNearest",
     "\x1b[38;5;203mR\x1b[38;5;9mL\x1b[48;5;21mB\x1b[0;38;5;244mG\x1b[38;5;232mK",
     {{0, 0, 'R', 0x0C},
      {1, 0, 'L', 0x0C},
      {2, 0, 'B', 0x1C},
      {3, 0, 'G', 0x07},
      {4, 0, 'K', 0x00}}},
    {"RgbColoursTakeTheNearestTheBackgroundADarkOne",
     "\x1b[38;2;250;250;90mY\x1b[48;2;200;0;0mR\x1b[0;38:2::0:0:160mC",
     {{0, 0, 'Y', 0x0E}, {1, 0, 'R', 0x4E}, {2, 0, 'C', 0x01}}},
    {"ReverseAndBlink",
     "\x1b[7mR\x1b[27;5mZ\x1b[0;31;7mQ",
     {{0, 0, 'R', 0x70}, {1, 0, 'Z', 0x87}, {2, 0, 'Q', 0x40}}},
    {"LongLinesAreCutAtTheRightEdgeExtraLinesDropped",
     std::string(85, 'x') + "\x1b[31m\ny" + std::string(26, '\n') + "z",
     {{79, 0, 'x', 0x07}, {0, 1, 'y', 0x04}, {0, 24, ' ', 0x07}}},
    {"CodePageCharactersAndWideOnes",
     "\xC3\xA9\xE2\x95\x94\xE2\x95\x90\xE2\x98\xBA\xE2\x82\xAC\xE6\xBC\xA2|e\xCC\x81|",
     {{0, 0, 0x82, 0x07},
      {1, 0, 0xC9, 0x07},
      {2, 0, 0xCD, 0x07},
      {3, 0, 0x01, 0x07},
      {4, 0, '?', 0x07},
      {5, 0, '?', 0x07},
      {6, 0, ' ', 0x07},
      {7, 0, '|', 0x07},
      {8, 0, 'e', 0x07},
      {9, 0, '|', 0x07}}},
    {"TabsAndCursorPositions",
     "a\tb\x1b[3;5Hc\x1b[Hd",
     {{0, 0, 'd', 0x07}, {8, 0, 'b', 0x07}, {4, 2, 'c', 0x07}}},
    {"BrokenAndForeignSequencesAreSkipped",
     "\x1b[38;5mA\x1b[38;2;300;0;0mB\x1b[?25lC\x1b(BD\x1b]8;;http://x\x1b\\E\x1b]8;;\aF\x1b[31",
     {{0, 0, 'A', 0x07},
      {1, 0, 'B', 0x07},
      {2, 0, 'C', 0x07},
      {3, 0, 'D', 0x07},
      {4, 0, 'E', 0x07},
      {5, 0, 'F', 0x07},
      {6, 0, ' ', 0x07}}},
    {"SequenceCutByALineEndLeavesTheLineEnd",
     "\x1b[31\nA\x1b]8;;unterminated\nB",
     {{0, 1, 'A', 0x07}, {0, 2, 'B', 0x07}}},
    {"MonochromeKeepsNormalBrightUnderlinedAndReverse",
     "\x1b[34mN\x1b[1mB\x1b[0;4mU\x1b[0;30;47mR\x1b[0;44mV",
     {{0, 0, 'N', 0x07},
      {1, 0, 'B', 0x0F},
      {2, 0, 'U', 0x01},
      {3, 0, 'R', 0x70},
      {4, 0, 'V', 0x70}},
     true},
};

// The name becomes the tail of the test's name, where GoogleTest takes no spaces or punctuation
// and no duplicates, so a new case needs a unique name written as one word.
INSTANTIATE_TEST_SUITE_P(ScreenCapture, CaptureCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenCapture, TextThatIsNoCaptureGivesNothing) {
  // The length is given because a plain literal would end at the zero byte and pass as the text
  // "ab".
  EXPECT_FALSE(ReadScreenCapture(std::string("ab\0cd", 5), false).has_value());
  EXPECT_FALSE(ReadScreenCapture("caf\xE9 latin-1", false).has_value());
  EXPECT_FALSE(ReadScreenCapture("\xC0\xAF overlong", false).has_value());
  const std::optional<CapturedScreen> empty = ReadScreenCapture("", false);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(Text(empty->cells, 0, 0, 80), std::string(80, ' '));
}

// The file layer: a capture lands on the PC's page; a missing, foreign or special file
// leaves the blank page, and nothing is raised.
class CaptureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/capture-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the path is returned. Writing a name again replaces the contents.
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  bool PageIsBlank() {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        if (pc.CharAt(column, row) != ' ' || pc.AttrAt(column, row) != 0x07) return false;
      }
    }
    return true;
  }

  std::string dir_;
  HeadlessBackend backend;
  Pc pc{backend};
};

TEST_F(CaptureFileTest, CaptureLandsOnThePage) {
  EXPECT_TRUE(LoadScreenCaptureFile(pc, Write("screen", "$ ls\n\x1b[1;34mdocs\x1b[0m\n")));
  EXPECT_EQ(RowText(pc, 0).substr(0, 5), "$ ls ");
  EXPECT_EQ(pc.CharAt(0, 1), 'd');
  EXPECT_EQ(pc.AttrAt(0, 1), 0x09);
}

// A character the code page lacks shows as itself in the pane's colours where one cell
// holds it (the cell's byte stays '?'); a wide one stays "? ". A write takes it away.
TEST_F(CaptureFileTest, CharactersTheCodePageLacksShowAsThemselves) {
  ASSERT_TRUE(
      LoadScreenCaptureFile(pc, Write("screen", "\x1b[32m\u276f\x1b[0m \u20ac5 \u6f22x \u0436\n")));
  // The length counts UTF-8 bytes, not cells: the ten cells shown here take 3 + 1 + 3 + 1 + 1 + 1
  // + 1 + 1 + 1 + 2 = 15 bytes. The wide character fills columns 5 and 6, so x is in column 7.
  EXPECT_EQ(ShownRow(pc, 0).substr(0, 15), "\u276f \u20ac5 ? x \u0436");
  EXPECT_EQ(pc.CharAt(0, 0), '?');
  EXPECT_EQ(ShownAttrAt(pc, 0, 0), 0x02);
  EXPECT_EQ(ShownAttrAt(pc, 2, 0), 0x07);

  // Row 0, column 2 is the cell with the euro sign. Writing there must drop the character kept for
  // that cell, or the row would go on showing it over the new byte.
  pc.SetCursorPosition(0, 2);
  pc.WriteCharAttr('a', 0x07, 1);
  EXPECT_EQ(ShownRow(pc, 0).substr(0, 6), "\u276f a5");
}

TEST_F(CaptureFileTest, MissingForeignOrSpecialFilesLeaveTheBlankScreen) {
  EXPECT_FALSE(LoadScreenCaptureFile(pc, dir_ + "/missing"));
  // The literal is split so that the E is not read as another hex digit of the escape, and the
  // length of 7 keeps the zero bytes.
  EXPECT_FALSE(LoadScreenCaptureFile(pc, Write("binary", std::string("\x7f"
                                                                     "ELF\0\0\1",
                                                                     7))));
  EXPECT_FALSE(LoadScreenCaptureFile(pc, dir_));
  EXPECT_FALSE(LoadScreenCaptureFile(pc, Write("huge", std::string(2 << 20, 'x'))));
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(LoadScreenCaptureFile(pc, fifo));  // never waits for a writer
  EXPECT_TRUE(LoadScreenCaptureFile(pc, Write("empty", "")));
  EXPECT_TRUE(PageIsBlank());
}

// The file stays unless QV_SCREEN_REMOVE says the host made it for this start alone.
TEST_F(CaptureFileTest, TheVariableNamesTheFile) {
  const std::string file = Write("screen", "from the variable");
  setenv("QV_SCREEN", file.c_str(), 1);
  LoadScreenCapture(pc);
  EXPECT_EQ(RowText(pc, 0).substr(0, 17), "from the variable");
  EXPECT_EQ(access(file.c_str(), F_OK), 0);

  Write("screen", "read once");
  setenv("QV_SCREEN_REMOVE", "1", 1);
  LoadScreenCapture(pc);
  // The environment belongs to the whole process, so both variables go before another test can
  // load a capture through them.
  unsetenv("QV_SCREEN_REMOVE");
  unsetenv("QV_SCREEN");
  EXPECT_EQ(RowText(pc, 0).substr(0, 9), "read once");
  EXPECT_NE(access(file.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace platform
