// The engine's screen: text rows from the text and from the line buffer, pending rows,
// the status line at several window widths, clipping at the window edge, the video
// set-up, EditorWriteAt's writer and the delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

using engine::kTextStart;

// PC text attributes, background in the high digit and foreground in the low one, as a colour
// display shows them. The monochrome test expects a different set.
constexpr uint8_t kText = 0x1E, kStatus = 0x07, kBlock = 0x13, kMessage = 0x4E;

// Cuts as well as pads: a string longer than `width` loses its end, so an expected row that is too
// long is compared only up to the window's edge.
std::string Padded(std::string s, int width) {
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

// Fills the whole screen with '#', so any write outside the window shows.
void FillScreen(platform::Pc& pc) {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) pc.PutCell(column, row, '#', 0x07);
  }
}

// One line and the window row it must give. `hscroll` counts cells, while the block offsets count
// bytes with the end exclusive: 0 to 3 in "x\x01yz" colours the first three characters and leaves
// z alone.
struct RowCase {
  const char* name;
  std::string line;
  int hscroll;
  int block_begin, block_end;  // offsets in the line; -1: no block
  std::string shown;
  std::vector<std::pair<int, uint8_t>> attrs;  // window column, attribute
};

class TextRowTest : public EngineTest, public ::testing::WithParamInterface<RowCase> {};

// Each line is drawn twice: from the text as an ordinary row, and from the line buffer
// as the cursor's line; both must look the same.
TEST_P(TextRowTest, DrawsTheLineFromTextAndFromTheLineBuffer) {
  const RowCase& c = GetParam();
  host.Load(c.line + "\r\nnext\r\n");
  host.Run();
  engine::Engine& e = host.E();
  // The block is set in text positions after the edit call has returned, directly in the engine,
  // so no keys are needed to mark it.
  if (c.block_begin >= 0) {
    e.blocks.BlockBegin = static_cast<engine::Pos>(kTextStart + c.block_begin);
    e.blocks.BlockEnd = static_cast<engine::Pos>(kTextStart + c.block_end);
    e.host.ModeFlags |= engine::kModeBlockShown;
  }
  const int width = host.WindowWidth();

  e.window.HScroll = static_cast<uint8_t>(c.hscroll);
  e.video.CurRow = 3;
  const engine::Pos next = e.DrawTextRow(kTextStart);
  // The return value counts text bytes, not cells: "a\tb" fills 9 cells, but the next line starts
  // 3 + 2 bytes on, the 2 being CR and LF.
  EXPECT_EQ(next, kTextStart + c.line.size() + 2) << "the next row starts at the next line";

  e.text.CurLine = kTextStart;
  e.line.Cursor = 0;
  e.line.LineLoaded = false;
  // The load turns the block's text positions into cells of the line buffer, so it has to come
  // after the marks are set.
  e.LoadLine();
  // Set again after the load, so that both drawings start at the same column whatever the load
  // does to the scroll.
  e.window.HScroll = static_cast<uint8_t>(c.hscroll);
  e.window.CursorRow = 5;
  e.RedrawLine();

  for (int row : {3, 5}) {
    SCOPED_TRACE(row == 3 ? "from the text" : "from the line buffer");
    EXPECT_EQ(host.WindowRow(row), Padded(c.shown, width));
    for (auto [column, attr] : c.attrs) {
      EXPECT_EQ(host.WindowAttr(column, row), attr) << "column " << column;
    }
  }
}

// Columns in the cases are counted after scrolling. In ScrolledFarIntoATab the tab stands in cell
// 100 and reaches to the next multiple of 8, so y is in cell 104, the control character in 105 and
// z in 106; scrolled by 90 they show in columns 14, 15 and 16. A control character is drawn as its
// letter (01h as A) in the status attribute, even inside a block. A block that runs on past the
// line also colours the blanks behind it, whereas one ending within the line leaves them in the
// text attribute.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextRowTest,
    ::testing::Values(
        RowCase{"Tab", "a\tb", 0, -1, -1, "a       b", {{0, kText}, {1, kText}, {8, kText}}},
        RowCase{"TabScrolled", "a\tb", 4, -1, -1, "    b", {{4, kText}}},
        RowCase{"TabScrolledAway", "\tab", 8, -1, -1, "ab", {}},
        RowCase{"Scrolled", "abcdef", 2, -1, -1, "cdef", {}},
        RowCase{"ScrolledOverAControlCharacter",
                "ab\x01"
                "cdef\tg",
                3,
                -1,
                -1,
                "cdef g",
                {}},
        RowCase{"ScrolledOverALateControlCharacter",
                std::string(20, 'x') + "\x01" + "abc",
                21,
                -1,
                -1,
                "abc",
                {}},
        RowCase{"ScrolledOverHighBytesIntoATab",
                std::string(9, '\x8D') + "\tq",
                10,
                -1,
                -1,
                "      q",
                {}},
        RowCase{"ScrolledFarIntoATab",
                std::string(100, 'x') + "\ty\x02z",
                90,
                -1,
                -1,
                std::string(10, 'x') + "    yBz",
                {{9, kText}, {14, kText}, {15, kStatus}, {16, kText}}},
        RowCase{"ScrolledPastTheEnd", "abc", 5, -1, -1, "", {{0, kText}}},
        RowCase{"ControlCharacter", "x\x01y", 0, -1, -1, "xAy", {{0, kText}, {1, kStatus}}},
        RowCase{"ControlCharacterInBlock",
                "x\x01yz",
                0,
                0,
                3,
                "xAyz",
                {{0, kBlock}, {1, kStatus}, {2, kBlock}, {3, kText}, {6, kText}}},
        RowCase{
            "BlockRunsOnPastTheLine", "ab", 0, 1, 10, "ab", {{0, kText}, {1, kBlock}, {9, kBlock}}},
        RowCase{"ByteFF", "a\xFF", 0, -1, -1, "a\x01", {{1, kText}}},
        RowCase{"CutAtTheRightEdge", std::string(70, 'x'), 0, -1, -1, std::string(61, 'x'), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, PendingRowsGiveWayToKeysUnlessAllAreWanted) {
  host.Load("one\r\ntwo\r\nthree\r\n");
  host.Run();
  engine::Engine& e = host.E();
  for (int row = 1; row <= 10; ++row) {
    for (int column = 0; column < host.WindowWidth(); ++column) {
      // Window column 0 is screen column 9 and window row 0, the status line, is screen row 5. The
      // '#' marks show which rows have been drawn since.
      host.pc.PutCell(9 + column, 5 + row, '#', 0x07);
    }
  }
  // Rows from RedrawRow down to 10 are pending; 11, one past the last row, means that none is
  // left.
  e.window.RedrawRow = 1;
  host.Keys("a");
  e.UpdateScreen();
  EXPECT_EQ(e.window.RedrawRow, 1) << "a waiting key stops the drawing before the first row";
  EXPECT_EQ(host.WindowRow(2)[0], '#');

  // The key is still waiting here, so this also shows that UpdateAll does not give way to it.
  e.UpdateAll();
  EXPECT_EQ(e.window.RedrawRow, 11);
  EXPECT_EQ(host.WindowRow(1)[0], '#') << "the cursor's row is left to the line buffer";
  EXPECT_EQ(host.WindowRow(2), Padded("two", host.WindowWidth()));
  EXPECT_EQ(host.WindowRow(3), Padded("three", host.WindowWidth()));
  // Rows below the end of the text must be blanked in the text attribute, or the old '#' cells
  // would remain.
  for (int row = 4; row <= 10; ++row) {
    EXPECT_EQ(host.WindowRow(row), Padded("", host.WindowWidth())) << row;
    EXPECT_EQ(host.WindowAttr(0, row), kText);
  }
}

struct StatusCase {
  const char* name;
  int right;  // 1-based right column; the window starts at column 10
  uint16_t modes;
  std::string shown;
};

class StatusLineTest : public EngineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineTest, ShowsTheItemsThatFitAndNothingOutsideTheWindow) {
  const StatusCase& c = GetParam();
  host.x2 = static_cast<uint8_t>(c.right);
  host.mode_flags = c.modes;
  host.Load("text\r\n");
  // Filled before the edit call draws, so a '#' left inside the window is a cell the status line
  // failed to blank, and one missing outside it is a stray write.
  FillScreen(host.pc);
  host.Run();
  const int width = c.right - 10 + 1;
  EXPECT_EQ(host.WindowRow(0), Padded(c.shown, width));
  EXPECT_EQ(host.WindowAttr(6, 0), kStatus);
  // The 1-based right column is also the 0-based index of the first cell outside the window, so
  // `c.right` serves as the start without adding 1.
  EXPECT_EQ(host.ScreenRow(5).substr(c.right), std::string(80 - c.right, '#'));
  EXPECT_EQ(host.ScreenRow(5).substr(0, 9), std::string(9, '#'));
}

constexpr uint16_t kAllModes = engine::kModeInsert | engine::kModeIndent | engine::kModeTabMode;

// Each window is one column wider than its case name says: right column 70 gives 61 columns. Items
// keep fixed places, so with the modes off the file name still starts at column 42. An item that
// does not fit whole is left out: at 36 columns Indent, in columns 31 to 36, misses by one cell.
// The file name needs more than its own length, as 51 columns would just hold it and it is still
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Widths, StatusLineTest,
    ::testing::Values(
        StatusCase{"Width60", 70, kAllModes, "      Line 1    Col 1   Insert Indent Tab notes.txt"},
        StatusCase{"Width60ModesOff", 70, 0,
                   "      Line 1    Col 1" + std::string(21, ' ') + "notes.txt"},
        StatusCase{"Width50", 60, kAllModes, "      Line 1    Col 1   Insert Indent Tab"},
        StatusCase{"Width35", 45, kAllModes, "      Line 1    Col 1   Insert"},
        StatusCase{"Width20", 30, kAllModes, "      Line 1    Col 1"},
        StatusCase{"Width12", 22, kAllModes, "      Line 1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, StatusLineCountsLinesAndColumnsWithTheHorizontalScroll) {
  host.LoadMarked("a\r\nb\r\nabc|def\r\n");
  host.Run();
  EXPECT_EQ(host.WindowRow(0).substr(6, 17), "Line 3    Col 4  ");

  // The cursor stands behind 100 characters, more than the window is wide, so column 101 comes out
  // only if the scrolled-off cells are counted too.
  host.LoadMarked("x\r\n" + std::string(100, 'y') + "|z\r\n");
  host.Run();
  EXPECT_EQ(host.WindowRow(0).substr(6, 17), "Line 2    Col 101");
}

TEST_F(EngineTest, MessagesAndPromptsAreClippedAtTheWindowEdge) {
  host.x2 = 30;  // 21 columns
  host.Load("text\r\n");
  FillScreen(host.pc);
  host.Run();
  engine::Engine& e = host.E();
  e.LayoutWindow();
  e.ClearPrompt();
  e.SayMsg("a message much longer than the window");
  EXPECT_EQ(host.WindowRow(0), "a message much longer");
  EXPECT_EQ(host.ScreenRow(5).substr(30), std::string(50, '#'));
  EXPECT_EQ(host.WindowRow(1), Padded("text", 21)) << "nothing wraps onto the text";

  // Typing past the edge and deleting back keeps the echo in step with the answer.
  engine::PromptBuffer answer{30};
  host.Keys("a b c d e f g h i j k l m n o p q r s t");
  // "Find: " and 20 letters need 26 cells, 5 more than the window has. Ten deletions bring the
  // echo back inside, leaving a to j, and with X and Y the row ends at 18 cells. The keys are
  // queued first because InputString reads until Enter.
  host.Keys("^H ^H ^H ^H ^H ^H ^H ^H ^H ^H X Y Enter");
  e.ClearPrompt();
  e.Say("Find");
  e.InputString(answer);
  EXPECT_EQ(answer.str(), "abcdefghijXY");
  EXPECT_EQ(host.WindowRow(0), Padded("Find: abcdefghijXY", 21));
  EXPECT_EQ(host.ScreenRow(5).substr(30), std::string(50, '#'));
  e.RestoreOutputWindow();
}

TEST_F(EngineTest, VideoSetUpFollowsTheDisplay) {
  // Retrace waiting is asked for on purpose: the monochrome display has to override it, while the
  // colour display in the next test keeps it.
  host.retrace = true;
  host.backend.SetColour(false);
  host.Load("mono\r\n");
  host.Run();
  engine::Engine& e = host.E();
  EXPECT_EQ(e.video.VideoMode, 7);
  EXPECT_FALSE(e.video.SnowWait) << "a monochrome adapter has no snow";
  EXPECT_EQ(e.video.AttributeSet, (std::array<uint8_t, 4>{0x0F, 0x07, 0x07, 0x70}));
  EXPECT_EQ(host.WindowRow(1).substr(0, 4), "mono");
  EXPECT_EQ(host.WindowAttr(0, 1), 0x0F);
}

TEST_F(EngineTest, RowsDrawnDuringTheRetraceLookTheSame) {
  host.retrace = true;
  host.Load("colour\r\nrows\r\n");
  host.Run();
  EXPECT_TRUE(host.E().video.SnowWait);
  // Ten text rows with their trailing blanks dropped, hence nine line breaks.
  EXPECT_EQ(host.WindowText(), "colour\nrows\n\n\n\n\n\n\n\n");
  EXPECT_EQ(host.WindowAttr(0, 2), kText);
}

TEST_F(EngineTest, WriteAtSwitchesAttributesAndStaysOnThePage) {
  struct Case {
    // `x` and `y` are the 1-based position given to WriteAt; `column` and `row` are the same cell
    // counted from 0. In the text, FFh and the byte after it select an attribute and take up no
    // cell.
    int x, y;
    std::string text;
    int column, row;
    std::string shown;
    uint8_t attr;
  };
  const Case cases[] = {
      {5, 3, "\xFF\x04Hello", 4, 2, "Hello", kMessage},
      {1, 1,
       "ab\xFF\x02"
       "cd",
       0, 0, "abcd", kText},                    // cd in the status attribute
      {1, 2, "a\xFF\x09z", 0, 1, "az", kText},  // no attribute 9: unchanged
      {79, 25, "xyz", 78, 24, "xy", kText},     // z would lie past the page
  };
  host.Load("");
  for (const Case& c : cases) {
    host.E().WriteAt(c.x, c.y, c.text);
    EXPECT_EQ(host.ScreenRow(c.row).substr(c.column, c.shown.size()), c.shown) << c.text;
    // Looks at the first cell only. The second case expects the text attribute although the first
    // one ended in the message attribute, so a switch must not outlast its call. Cells behind a
    // switch are checked after the loop.
    EXPECT_EQ(platform::AttrAt(host.pc, c.column, c.row), c.attr) << c.text;
  }
  EXPECT_EQ(platform::AttrAt(host.pc, 2, 0), kStatus);
  EXPECT_EQ(platform::AttrAt(host.pc, 1, 1), kText);
}

TEST_F(EngineTest, DelayUnitIsTheFactorTimesAFifthOfAMillisecond) {
  host.Load("");
  engine::Engine& e = host.E();
  const struct {
    uint8_t factor;
    unsigned units;
    long long ms;
  } cases[] = {{5, 10, 10}, {5, 0, 0}, {10, 3, 6}, {1, 5, 1}};
  for (const auto& c : cases) {
    e.host.Config->values[3] = c.factor;
    // The slept time adds up over the cases, so each one is measured as a difference. Factor 10
    // with 3 units gives 10 x 3 / 5 = 6 ms.
    const long long before = host.backend.SleptMs();
    e.Delay(c.units);
    EXPECT_EQ(host.backend.SleptMs() - before, c.ms) << int(c.factor) << " x " << c.units;
  }
}

}  // namespace
}  // namespace engine_test
