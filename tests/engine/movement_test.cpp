// Cursor movement and scrolling through the keyboard: where the cursor and the window
// end up, and that no movement changes the text.
#include <string>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

// The number of the line that starts at position `line` (1-based).
int LineNumber(engine::Engine& e, engine::Pos line) {
  int n = 1;
  for (engine::Pos p = engine::kTextStart; p < line; ++p) n += e.At(p) == '\n';
  return n;
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  return text;
}

struct MoveCase {
  const char* start;
  const char* keys;
  const char* expected;
};

class MoveTest : public EngineTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesTheCursorAndLeavesTheText) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(host.Edit(c.start, c.keys), c.expected) << "keys: " << c.keys;
  EXPECT_FALSE(host.record.EditFlags & engine::kEditModified);
}

INSTANTIATE_TEST_SUITE_P(
    Words, MoveTest,
    ::testing::Values(MoveCase{"|abc def\r\n", "Ctrl-Right", "abc |def\r\n"},
                      MoveCase{"abc |def\r\nx", "Ctrl-Right", "abc def|\r\nx"},
                      MoveCase{"abc def|\r\n\r\n\r\n  ghi", "Ctrl-Right",
                               "abc def\r\n\r\n\r\n  |ghi"},
                      MoveCase{"|x+y", "Ctrl-Right", "x+|y"}, MoveCase{"x+|y", "Ctrl-Left", "|x+y"},
                      MoveCase{"ab cd|", "Ctrl-Right", "ab cd|"},  // end of the last line
                      MoveCase{"   |abc\r\nx", "Ctrl-Left", "   |abc\r\nx"},
                      MoveCase{"hello\r\n|x", "Ctrl-Left", "hello|\r\nx"},
                      MoveCase{"ab cd|", "^A", "ab |cd"},
                      MoveCase{"|ab\r\n\r\ncd", "^F ^F", "ab\r\n\r\n|cd"}));

INSTANTIATE_TEST_SUITE_P(
    LinesAndFile, MoveTest,
    ::testing::Values(MoveCase{"a|bc", "Left Left Left", "|abc"},
                      MoveCase{"a\t|b", "Left", "a|\tb"},  // over the TAB's fillers
                      MoveCase{"ab|c\r\nx", "Up", "ab|c\r\nx"},
                      MoveCase{"abc\r\nx|y", "Up", "a|bc\r\nxy"},
                      MoveCase{"ab|c\r\nxyz", "Down", "abc\r\nxy|z"},
                      MoveCase{"abc\r\nx|yz", "Down", "abc\r\nx|yz"},
                      MoveCase{"ab|c", "Home", "|abc"}, MoveCase{"a|bc\r\n", "End", "abc|\r\n"},
                      MoveCase{"ab\r\ncd\r\ne|f", "Ctrl-PgUp", "|ab\r\ncd\r\nef"},
                      MoveCase{"a|b\r\ncd\r\nef", "Ctrl-PgDn", "ab\r\ncd\r\nef|"},
                      MoveCase{"ab\r\ncd\r\ne|f", "Ctrl-Home", "a|b\r\ncd\r\nef"},
                      MoveCase{"a|b\r\ncd\r\nef", "Ctrl-End", "ab\r\ncd\r\ne|f"},
                      MoveCase{"a|b\r\ncd\r\nef", "Ctrl-PgUp Ctrl-PgDn ^Q P", "|ab\r\ncd\r\nef"},
                      MoveCase{"a|b\r\ncd\r\nef", "Ctrl-PgUp Ctrl-PgDn ^Q P ^Q P",
                               "ab\r\ncd\r\nef|"}));

TEST_F(EngineTest, CharacterRightStopsAtTheLastReachableCell) {
  host.LoadMarked("|ab");
  std::string keys;
  for (int i = 0; i < 260; ++i) keys += "Right ";
  host.Run(keys);
  EXPECT_EQ(host.E().line.Cursor, 248);
  EXPECT_EQ(host.Text(), "ab");
}

// Vertical moves keep the cell; only a landing inside a TAB's fillers moves the cursor
// on, and the moved cell is the one kept from then on.
TEST_F(EngineTest, VerticalMovesKeepTheCell) {
  const std::string text = "0123456789abcdef\r\nab\tcd\r\n0123456789abcdef\r\n";
  host.LoadMarked("0123456789ab|cdef\r\nab\tcd\r\n0123456789abcdef\r\n");
  host.Run("Down");
  EXPECT_EQ(host.E().line.Cursor, 12);  // right of the end of the short line
  host.LoadMarked("0123456789ab|cdef\r\nab\tcd\r\n0123456789abcdef\r\n");
  host.Run("Down Down Up Up");
  EXPECT_EQ(host.E().line.Cursor, 12);

  host.LoadMarked("01234|56789abcdef\r\nab\tcd\r\n0123456789abcdef\r\n");
  host.Run("Down");
  EXPECT_EQ(host.E().line.Cursor, 8);  // the c behind the TAB
  host.LoadMarked("01234|56789abcdef\r\nab\tcd\r\n0123456789abcdef\r\n");
  host.Run("Down Down");
  EXPECT_EQ(host.E().line.Cursor, 8);
  EXPECT_EQ(host.Text(), text);
}

TEST_F(EngineTest, EndOfLineOnBlankAndTabLines) {
  host.LoadMarked("x\r\n|\r\nabc\t\r\n");
  host.Run("End");
  EXPECT_EQ(host.E().line.Cursor, 0);
  host.Run("Down End");
  EXPECT_EQ(host.E().line.Cursor, 8);
}

// The default window has ten text rows: pages move nine lines, and near the end the
// last line may stand alone on row 1.
TEST_F(EngineTest, PageDownAndUp) {
  host.Load(NumberedLines(25));
  engine::Engine& e = host.E();
  host.Run("PgDn Down Down");
  ASSERT_EQ(LineNumber(e, e.text.TopLine), 10);
  ASSERT_EQ(LineNumber(e, e.text.CurLine), 12);

  host.Run("PgDn");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 19);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 21);
  EXPECT_EQ(e.window.CursorRow, 3);

  host.Run("PgDn");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 25);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 25);
  EXPECT_EQ(e.window.CursorRow, 1);
  EXPECT_EQ(host.WindowText(), "L25\n\n\n\n\n\n\n\n\n");

  host.Run("PgUp");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 16);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 16);
  host.Run("PgUp PgUp");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 1);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 1);
  EXPECT_EQ(host.Text(), NumberedLines(25));
}

TEST_F(EngineTest, ScrollingMovesTheWindowAndKeepsTheCursorLine) {
  host.Load(NumberedLines(25));
  engine::Engine& e = host.E();
  host.Run("Down ^Z ^Z");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 3);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 3);  // carried along once it reached row 1
  EXPECT_EQ(host.WindowRow(1).substr(0, 3), "L3 ");

  host.Run("^W");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 2);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 3);
  host.Run("^W ^W");  // the first line is on row 1: the second does nothing
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 1);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 3);

  // Cursor on row H - 1: scrolling up keeps it there, on the line above.
  host.Run("Ctrl-PgDn");
  const int top = LineNumber(e, e.text.TopLine);
  ASSERT_EQ(e.window.CursorRow, 9);
  host.Run("^W");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), top - 1);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 24);
  EXPECT_EQ(e.window.CursorRow, 9);
}

TEST_F(EngineTest, ScrollDownStopsWithTheLastLineOnTheLastCursorRow) {
  host.Load(NumberedLines(12));
  engine::Engine& e = host.E();
  host.Run("^Z ^Z ^Z ^Z ^Z");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 4);  // line 12 on row 9
  EXPECT_EQ(host.WindowText(), "L4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\n");
}

TEST_F(EngineTest, TopAndBottomOfScreen) {
  host.Load(NumberedLines(25));
  engine::Engine& e = host.E();
  host.Run("Ctrl-End");
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 9);
  host.Run("Ctrl-Home");
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 1);
  host.Load(NumberedLines(3));
  host.Run("Ctrl-End");
  EXPECT_EQ(LineNumber(host.E(), host.E().text.CurLine), 3);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

INSTANTIATE_TEST_SUITE_P(
    MoreWords, MoveTest,
    ::testing::Values(  // no word follows: cell 0 of the last line reached (blanks dropped)
        MoveCase{"ab|\r\n  \r\n+-", "Ctrl-Right", "ab\r\n\r\n|+-"},
        MoveCase{"ab |cd\r\n  xy", "Ctrl-Right", "ab cd|\r\n  xy"},
        MoveCase{"ab|\tcd", "Ctrl-Right", "ab\t|cd"}, MoveCase{"ab, |cd", "Ctrl-Left", "|ab, cd"},
        MoveCase{"ab\tc|d", "Ctrl-Left", "ab\t|cd"}, MoveCase{"ab\r\n  |cd", "^A", "ab|\r\n  cd"}));

// Leaving a line stores it, which can change its length: the next line must be found
// after the store.
TEST_F(EngineTest, WordRightOffALineThatGrew) {
  host.LoadMarked("ab|\r\ncd\r\nef");
  host.Type("x");
  host.Keys("Ctrl-Right");
  host.Type("y");
  host.Run();
  EXPECT_EQ(host.Marked(), "abx\r\ny|cd\r\nef");

  host.LoadMarked("ab   |\r\n\r\ncd");  // trailing blanks from the file: the line shrinks
  host.Keys("Ctrl-Right");
  host.Type("y");
  host.Run();
  EXPECT_EQ(host.Marked(), "ab\r\n\r\ny|cd");
}

// Typed characters do not enter the history; a remembered line start inside a joined
// line is taken back to its line's start.
TEST_F(EngineTest, PreviousPositionHistory) {
  host.LoadMarked("|abc");
  host.Keys("End Home");
  host.Type("x");
  host.Run("^Q P");
  EXPECT_EQ(host.Marked(), "xab|c");
  EXPECT_EQ(host.Edit("ab\r\n|cd", "Backspace ^Q P"), "|abcd");
}

// The top line's count stops at the first line; the cursor line's count goes on.
TEST_F(EngineTest, PageUpCountsStopEachOnItsOwn) {
  host.Load(NumberedLines(25));
  engine::Engine& e = host.E();
  host.Run("^Z ^Z Ctrl-End");
  ASSERT_EQ(LineNumber(e, e.text.CurLine), 11);
  host.Run("PgUp");
  EXPECT_EQ(LineNumber(e, e.text.TopLine), 1);
  EXPECT_EQ(LineNumber(e, e.text.CurLine), 2);
  EXPECT_EQ(e.window.CursorRow, 2);
}

}  // namespace
}  // namespace engine_test
