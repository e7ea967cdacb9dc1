// The editing commands through the keyboard: the text they leave, where the cursor
// stands, and when the text counts as modified.
#include <string>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

constexpr uint16_t kInsert = engine::kModeInsert;
// Overwrite is simply the insert bit being off, so zero also means no indent and no TAB mode.
constexpr uint16_t kOverwrite = 0;
constexpr uint16_t kInsertIndent = engine::kModeInsert | engine::kModeIndent;

// In start and expected the bar marks the cursor and square brackets enclose the block, so one
// string checks the text, the cursor and the block together.
struct EditCase {
  const char* start;
  const char* keys;  // key names; a quoted run ("text") is typed as it stands
  uint16_t modes;
  const char* expected;
};

// Queues key names, where a run in double quotes is typed character by character.
void QueueKeys(EngineHost& host, const std::string& keys) {
  size_t i = 0;
  while (i < keys.size()) {
    if (keys[i] == '"') {
      // A quoted run needs its closing quote, as the next position is taken from it. In Enter "x"
      // the name goes to Keys, then x is typed.
      const size_t end = keys.find('"', i + 1);
      host.Type(keys.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = keys.find('"', i);
      if (end == std::string::npos) end = keys.size();
      const std::string names = keys.substr(i, end - i);
      // A stretch of nothing but spaces, such as the gap between two quoted runs, holds no names
      // and is skipped.
      if (names.find_first_not_of(' ') != std::string::npos) host.Keys(names);
      i = end;
    }
  }
}

// Runs one edit call from a marked text and returns the text marked the same way, so start and
// result can be compared directly. The host stays usable afterwards, and tests go on to look at
// its window, bells and flags.
std::string EditIn(EngineHost& host, const std::string& start, const std::string& keys,
                   uint16_t modes) {
  host.LoadMarked(start);
  // This has to follow LoadMarked: the block-shown bit is kept as loading left it, while the other
  // mode bits are replaced by the case's own.
  host.record.ModeFlags = modes | (host.record.ModeFlags & engine::kModeBlockShown);
  QueueKeys(host, keys);
  host.Run();
  return host.Marked();
}

bool Modified(const EngineHost& host) {
  return (host.record.EditFlags & engine::kEditModified) != 0;
}

class EditTest : public EngineTest, public ::testing::WithParamInterface<EditCase> {};

// No bell may ring, so these tables can hold commands that quietly do nothing but not refused
// ones. Refusals are tested on their own, where the bells are counted.
TEST_P(EditTest, Result) {
  const EditCase& c = GetParam();
  EXPECT_EQ(EditIn(host, c.start, c.keys, c.modes), c.expected) << "keys: " << c.keys;
  EXPECT_EQ(host.backend.Bells(), 0);
}

// Typing beyond the end of a line fills the gap with blanks: two steps right from cell 2 put x in
// cell 4, giving two blanks before it. Overwriting a TAB removes it whole, so b closes up behind
// the x.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditTest,
    ::testing::Values(EditCase{"ab|c", "\"xy\"", kInsert, "abxy|c"},
                      EditCase{"ab|cd", "\"xy\"", kOverwrite, "abxy|"},
                      EditCase{"a|\tb", "\"x\"", kOverwrite, "ax|b"},  // the TAB goes
                      EditCase{"ab|", "Right Right \"x\"", kOverwrite, "ab  x|"},
                      EditCase{"|a\tb", "\"xyz\"", kInsert, "xyz|a\tb"}));

// With insert off, Enter adds nothing; it goes to the next line, or back to the start of the line
// when there is none below. A split drops the blanks left at the end of the upper line. The indent
// follows leading blanks but not a leading TAB. When ^Q Y cuts off the end of a block, the block's
// end moves back to the cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, EditTest,
    ::testing::Values(EditCase{"abc   |def", "Enter", kInsert, "abc\r\n|def"},
                      EditCase{"ab|c\r\nxy", "Enter", kOverwrite, "abc\r\n|xy"},
                      EditCase{"ab|c", "Enter", kOverwrite, "|abc"},
                      EditCase{"    abc|", "Enter \"x\"", kInsertIndent, "    abc\r\n    x|"},
                      EditCase{"    abc|", "Enter \"x\"", kInsert, "    abc\r\nx|"},
                      EditCase{"\tabc|", "Enter \"x\"", kInsertIndent, "\tabc\r\nx|"},
                      EditCase{"  ab|c", "Enter", kInsertIndent, "  ab\r\n  |c"},
                      EditCase{"abc|def", "^N", kInsert, "abc|\r\ndef"},
                      EditCase{"abc|def", "^N \"x\"", kInsert, "abcx|\r\ndef"},
                      EditCase{"ab|cd\r\nef", "^Q Y", kInsert, "ab|\r\nef"},
                      EditCase{"a[b|cd]e", "^Q Y", kInsert, "a[b]|"},
                      EditCase{"a\r\n|bc\r\nd", "^Y", kInsert, "a\r\n|d"},
                      EditCase{"a\r\nb|c", "^Y", kInsert, "a\r\n|"}));

// ^T takes a word, a run of blanks or a single delimiter, one kind at a time, so "hello world"
// needs three. To the right of a line's end it joins the next line at the cursor's column, padding
// with blanks; on the last line there is nothing to join and no blanks are kept. Del never joins
// lines here, while Backspace in the first column does.
INSTANTIATE_TEST_SUITE_P(
    Deletes, EditTest,
    ::testing::Values(EditCase{"|hello world", "^T", kInsert, "| world"},
                      EditCase{"|hello world", "^T ^T", kInsert, "|world"},
                      EditCase{"|hello world", "^T ^T ^T", kInsert, "|"},
                      EditCase{"a|+b", "^T", kInsert, "a|b"},
                      EditCase{"a|\tb", "^T", kInsert, "a|b"},
                      EditCase{"abc|\r\nxyz", "Right Right Right ^T", kInsert, "abc   |xyz"},
                      EditCase{"abc|", "Right ^T", kInsert, "abc|"},  // the last line
                      EditCase{"ab|c", "Del", kInsert, "ab|"},
                      EditCase{"abc|\r\ndef", "Del", kInsert, "abc|\r\ndef"},
                      EditCase{"a\t|b", "Del", kInsert, "a\t|"},
                      EditCase{"ab|c", "Backspace", kInsert, "a|c"},
                      EditCase{"a\t|b", "Backspace", kInsert, "a|b"},
                      EditCase{"abc\r\n|def", "Backspace", kInsert, "abc|def"},
                      EditCase{"\r\n|def", "Backspace", kInsert, "|def"},
                      EditCase{"|abc", "Backspace", kInsert, "|abc"},
                      EditCase{"abc|", "Right Right Backspace \"x\"", kInsert, "abc x|"}));

// ^P takes the next key as data. Left has no character to enter, so it is swallowed and must not
// move the cursor either. In overwrite mode the entered TAB replaces b as typed text would.
INSTANTIATE_TEST_SUITE_P(ControlCharacters, EditTest,
                         ::testing::Values(EditCase{"a|b", "^P ^A", kInsert, "a\x01|b"},
                                           EditCase{"a|b", "^P Left", kInsert, "a|b"},
                                           EditCase{"a|b", "^P Tab", kOverwrite, "a\t|"}));

// The words of the line above start at cells 0, 5, 7 and 9; its last character is in
// cell 10.
INSTANTIATE_TEST_SUITE_P(
    TabKey, EditTest,
    ::testing::Values(
        EditCase{"ab   c x yz\r\n|", "Tab \"q\"", kInsert, "ab   c x yz\r\n     q|"},
        EditCase{"ab   c x yz\r\n|", "Tab Tab Tab Tab \"q\"", kInsert,
                 "ab   c x yz\r\n           q|"},
        EditCase{"ab   c x yz\r\n|uv", "Tab Tab", kInsert, "ab   c x yz\r\n       |uv"},
        EditCase{"ab   c x yz\r\n|uvwxyz", "Tab Tab", kOverwrite,
                 "ab   c x yz\r\nuvwxyz|"},  // 7 is past the end here
        EditCase{"ab   c x yz\r\nuvw|xyz", "Tab", kOverwrite, "ab   c x yz\r\nuvwxy|z"},
        EditCase{"ab\r\n|x", "Right Right Right Tab \"q\"", kInsert,
                 "ab\r\nx  q|"},  // nothing above to align with
        EditCase{"|ab", "Tab", kInsert, "|ab"},
        EditCase{"a|b", "Tab", kInsert | engine::kModeTabMode, "a\t|b"}));

TEST_F(EngineTest, InsertControlCharacterWithASpaceEntersNothing) {
  host.LoadMarked("a|b");
  host.Keys("^P");
  // The blank is sent with Type because in a list of key names a space merely separates the names.
  host.Type(" ");
  host.Run();
  EXPECT_EQ(host.Marked(), "a|b");
  EXPECT_FALSE(Modified(host));
}

// A line end entered inside a line would end the line at the next load, and a ^Z would
// cut the saved file there when it is loaded again.
TEST_F(EngineTest, InsertControlCharacterRefusesLineEndsAndEndOfFile) {
  host.LoadMarked("a|b");
  // Each ^P claims the key after it, so ^M, ^J and ^Z are refused as characters and do not run as
  // commands. That makes three refusals and three bells, and a refused character must not mark the
  // text as modified.
  host.Keys("^P ^M ^P ^J ^P ^Z");
  host.Run();
  EXPECT_EQ(host.Marked(), "a|b");
  EXPECT_EQ(host.backend.Bells(), 3);
  EXPECT_FALSE(Modified(host));
}

// Typing stops at cell 248; in insert mode a character that would push text off the
// end of the line is refused, while one that only shortens a TAB goes in.
TEST_F(EngineTest, TypingAtTheEndOfTheLine) {
  // 247 characters fill cells 0 to 246. The x takes cell 247 and leaves the cursor at 248, where
  // the y is refused with the first bell. The bell count runs on through the whole test.
  const std::string c247(247, 'c');
  EditIn(host, c247 + "|", "\"xy\"", kOverwrite);
  EXPECT_EQ(host.Text(), c247 + "x");
  EXPECT_EQ(host.E().line.Cursor, 248);
  EXPECT_EQ(host.backend.Bells(), 1);

  // All 248 cells are in use, so a character inserted at the front would push the last f out. The
  // text stays as it was and the second bell rings.
  const std::string full = std::string(248, 'f');
  EditIn(host, "|" + full, "\"x\"", kInsert);
  EXPECT_EQ(host.Text(), full);
  EXPECT_EQ(host.backend.Bells(), 2);

  // The TAB covers 8 cells and the letters 240. With x in front, the TAB starts in cell 1 and
  // still reaches to cell 8, so the line stays at 248 cells and no bell is added.
  const std::string tabbed = "\t" + std::string(240, 't');  // 248 cells
  EditIn(host, "|" + tabbed, "\"x\"", kInsert);
  EXPECT_EQ(host.Text(), "x" + tabbed);
  EXPECT_EQ(host.backend.Bells(), 2);

  // A TAB on cell 239 has no fillers; pushed onto cell 240 it needs seven.
  const std::string growing = std::string(239, 'g') + "\tggggggg";
  // This line has 247 cells, so counting characters alone would let one more in. But the TAB would
  // grow from one cell to eight and drive the last letters past cell 248, so the x is refused.
  EditIn(host, "|" + growing, "\"x\"", kInsert);
  EXPECT_EQ(host.Text(), growing);
  EXPECT_EQ(host.backend.Bells(), 3);
}

TEST_F(EngineTest, TypingInFrontOfATabKeepsTheNextCharacterInPlace) {
  host.LoadMarked("|a\tb");
  host.record.ModeFlags = kInsert;
  host.Type("xyz");
  host.Run();
  // The letters xyza fill cells 0 to 3 and the TAB shrinks to cells 4 to 7, so b stays in cell 8.
  EXPECT_EQ(host.WindowRow(1).substr(0, 9), "xyza    b");
  host.Keys("Home");
  host.Type("1234");  // the TAB has no fillers left: b goes to the next stop
  host.Run();
  // After 123 the TAB is in cell 7 and has shrunk to a single cell. The 4 pushes it to cell 8,
  // from where it reaches to 16.
  EXPECT_EQ(host.WindowRow(1).substr(0, 17), "1234xyza        b");
}

TEST_F(EngineTest, NewLineIndentLeavesNoBlanksWhenNothingIsTyped) {
  EditIn(host, "    abc|", "Enter", kInsertIndent);
  // The indent is just a cursor position: the cursor waits in cell 4 of an empty line. The blanks
  // enter the text once a character is typed there, as the Enter "x" case with indent shows.
  EXPECT_EQ(host.E().line.Cursor, 4);
  EXPECT_EQ(host.Text(), "    abc\r\n");
}

// The joined line would have 300 characters, more than a line can hold, so it is broken again
// after 242, leaving 58 for the second line. Nothing may be lost or added except the CR LF.
TEST_F(EngineTest, JoinThatMakesALineTooLongIsSplit) {
  const std::string first(200, 'a'), second(100, 'b');
  EditIn(host, first + "|\r\n" + second, "^T Esc", kInsert);
  const std::string joined = first + second;
  EXPECT_EQ(host.Text(), joined.substr(0, 242) + "\r\n" + joined.substr(242));
}

TEST_F(EngineTest, ModeTogglesFlipTheirBits) {
  host.Load("x");
  host.record.ModeFlags = kInsertIndent;
  host.Run("Ins ^Q I ^O T");
  EXPECT_EQ(host.record.ModeFlags & 0x0B, engine::kModeTabMode);
  host.Run("^V");
  EXPECT_EQ(host.record.ModeFlags & 0x0B, engine::kModeTabMode | kInsert);
  EXPECT_NE(host.WindowRow(0).find("Insert"), std::string::npos);
  EXPECT_NE(host.WindowRow(0).find("Tab"), std::string::npos);
  EXPECT_EQ(host.WindowRow(0).find("Indent"), std::string::npos);
}

struct ModifiedCase {
  const char* keys;
  uint16_t modes;
  bool modified;
};

class ModifiedTest : public EngineTest, public ::testing::WithParamInterface<ModifiedCase> {};

// Every command that can change the text counts, even when it changes nothing.
TEST_P(ModifiedTest, SetExactlyByCommandsThatCanChangeText) {
  // The text is empty, so most of these commands find nothing to work on. The flag must therefore
  // depend on which command ran, not on a comparison of the text.
  const ModifiedCase& c = GetParam();
  EditIn(host, "|", c.keys, c.modes);
  EXPECT_EQ(Modified(host), c.modified) << "keys: " << c.keys;
}

// Enter counts as a change in insert mode only, as it just moves the cursor otherwise. Tab counts
// in both modes. Mode switches and cursor movements leave the flag alone.
INSTANTIATE_TEST_SUITE_P(
    Commands, ModifiedTest,
    ::testing::Values(ModifiedCase{"Enter", kOverwrite, false},
                      ModifiedCase{"Enter", kInsert, true}, ModifiedCase{"Ins", kInsert, false},
                      ModifiedCase{"^Q I", kInsert, false}, ModifiedCase{"^O T", kInsert, false},
                      ModifiedCase{"^P ^A", kInsert, true}, ModifiedCase{"^N", kInsert, true},
                      ModifiedCase{"^Y", kInsert, true}, ModifiedCase{"^Q Y", kInsert, true},
                      ModifiedCase{"^T", kInsert, true}, ModifiedCase{"Del", kInsert, true},
                      ModifiedCase{"Backspace", kInsert, true}, ModifiedCase{"Tab", kInsert, true},
                      ModifiedCase{"Tab", kOverwrite, true},
                      ModifiedCase{"Right Down End ^Q P Ctrl-PgDn", kInsert, false}));

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// How the window should look with the text's lines from `text` on.
std::string ExpectedWindow(const std::string& text, int rows) {
  // Cuts the text at each CR LF and joins the pieces with line feeds, one per row, so "a", CR LF,
  // "b" with three rows gives "a\nb\n". TABs are not expanded and long lines are not cut, so the
  // cases compared with it must avoid both.
  std::string out;
  size_t at = 0;
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    // Once the last line has been taken, at is npos and the remaining rows stay empty. A text that
    // ends in CR LF leaves at equal to its size, which is still valid and gives an empty row.
    if (at != std::string::npos && at <= text.size()) {
      const size_t end = text.find("\r\n", at);
      line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? std::string::npos : end + 2;
    }
    if (row > 1) out += '\n';
    out += line;
  }
  return out;
}

struct ScreenCase {
  const char* start;
  const char* keys;
};

class RowScrollTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

// The commands that break or join lines move the rows below with a row scroll; the
// window must end up showing the text as it is.
TEST_P(RowScrollTest, WindowShowsTheText) {
  const ScreenCase& c = GetParam();
  EditIn(host, c.start, c.keys, kInsertIndent);
  // The keys may have scrolled the window, so the comparison starts at its top line. TopLine is a
  // buffer position; taking away kTextStart turns it into an index into the text.
  const std::string from_top = host.Text().substr(host.E().text.TopLine - engine::kTextStart);
  EXPECT_EQ(host.WindowText(), ExpectedWindow(from_top, 10)) << "keys: " << c.keys;
}

// The short texts leave empty rows at the bottom. The two long ones have more lines than the ten
// rows, so when rows move up, a line from below the window must be drawn in the freed row, and
// when they move down, the last one must drop out.
INSTANTIATE_TEST_SUITE_P(
    Commands, RowScrollTest,
    ::testing::Values(ScreenCase{"a\r\nb|c\r\nd\r\ne", "Enter"},
                      ScreenCase{"a\r\nb|c\r\nd\r\ne", "^N"},
                      ScreenCase{"a\r\nb|c\r\nd\r\ne", "^Y"},
                      ScreenCase{"a\r\nbc|\r\nd\r\ne", "^T"},
                      ScreenCase{"a\r\nbc\r\n|d\r\ne", "Backspace"},
                      ScreenCase{"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n1|1\r\n12",
                                 "Ctrl-PgUp Down Down ^Y ^Y Down ^T"},
                      ScreenCase{"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n|9\r\n10\r\n11",
                                 "Ctrl-PgUp Down Down Down Down Down Down Down Down Enter"}));

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// ^T inside a word removes just the rest of it and stops in front of a TAB. Breaking a line within
// its leading blanks leaves an empty line above. Tab in overwrite mode with no line above to align
// with leaves the cursor where it is. At the start of a line the first Backspace joins and the
// second deletes.
INSTANTIATE_TEST_SUITE_P(
    MoreEdits, EditTest,
    ::testing::Values(EditCase{"abc|   def", "^T", kInsert, "abc|def"},
                      EditCase{"he|llo world", "^T", kInsert, "he| world"},
                      EditCase{"abc|\r\ndef", "^T", kInsert, "abc|def"},
                      EditCase{"ab|c\td", "^T", kInsert, "ab|\td"},
                      EditCase{"abc|", "Right Right Enter", kInsert, "abc\r\n|"},
                      EditCase{"  |  abc", "Enter", kInsertIndent, "\r\n|  abc"},
                      EditCase{"abc|", "Right Right ^N", kInsert, "abc|\r\n"},
                      EditCase{"a|bc", "Tab", kOverwrite | engine::kModeTabMode, "a\t|c"},
                      EditCase{"a|bc", "Tab", kOverwrite, "a|bc"},
                      EditCase{"  x\r\n|y", "Tab", kInsert, "  x\r\n  |y"},
                      EditCase{"ab\r\n|", "Backspace Backspace", kInsert, "a|"},
                      EditCase{"ab|c\r\nd", "^Y", kInsert, "|d"},
                      EditCase{"ab\tc|d", "Backspace Backspace", kInsert, "ab|d"}));

// While ^P waits for its key, "^P" stands at the start of the status line.
TEST_F(EngineTest, InsertControlCharacterShowsItsPrefixWhileWaiting) {
  bool shown = false;
  int polls = 0;
  host.idle_hook = [&](uint16_t, uint16_t) {
    // A negative count means the keys have been sent, so the later polls neither send them again
    // nor overwrite what was seen.
    if (polls < 0) return;
    shown = host.WindowRow(0).substr(0, 6) == "^P    ";
    // After 50 polls the keys are sent even if the prefix never appeared, so the call can end and
    // the test fails on the check of shown. F10 is an exit key and ends the call.
    if (shown || ++polls == 50) {
      polls = -1;
      host.Push(0x01);
      host.Keys("F10");
    }
  };
  host.LoadMarked("a|b");
  // Nothing but ^P is queued, so the engine has to wait for the second key, and that wait is what
  // runs the hook.
  host.Keys("^P");
  host.RunRaw();
  EXPECT_TRUE(shown);
  EXPECT_EQ(host.Marked(), "a\x01|b");
  EXPECT_EQ(host.WindowRow(0).substr(0, 6), "      ");
}

// From row 1 the join first scrolls the window down a row.
INSTANTIATE_TEST_SUITE_P(
    FromTheTopRow, RowScrollTest,
    ::testing::Values(
        ScreenCase{"|1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14",
                   "^Z ^Z ^Z ^Z Backspace"},
        ScreenCase{"|1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14",
                   "^Z ^Z ^Z ^Z Ctrl-Left ^T"}));

}  // namespace
}  // namespace engine_test
