// Markers and the marked block: golden editing scenarios ("|" cursor, "[" "]" the shown
// block), the room a copy or move needs, and what the block looks like on screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/scenario_support.h"

namespace engine_test {
namespace {

// Plays block commands on small marked texts and compares the text, cursor and marks that result.
// The tables all feed one parameterised test, which loads the text before, sends the keys and
// compares with the text after. The tests behind the tables cover what this notation cannot show:
// the modified flag, free room in the buffer, the window's top line and screen attributes. Those
// that limit the room set the buffer size and install the PromptWatch before the first run.
class BlockScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(BlockScenario, GivesTheExpectedTextCursorAndBlock) {
  // A new host for each scenario, so markers and blocks from one case cannot reach another. The
  // cases that expect unset markers depend on this.
  EngineHost host;
  const Scenario& s = GetParam();
  EXPECT_EQ(host.Edit(s.before, s.keys), s.after) << "keys: " << s.keys;
}

// Markers follow the text, not a fixed offset: in MarkerFollowsTextInsertedBeforeIt marker 0 is
// set behind "ab", two characters are typed at the line start, and the jump lands behind "xyab". A
// marker set past a line's end is kept at that end.
const Scenario kMarkers[] = {
    {"UnsetMarkerIsTextStart", "ab\r\ncd|", "^Q 2", "|ab\r\ncd"},
    {"TopOfNeverMarkedBlockIsTextStart", "ab\r\ncd|", "^Q B", "|ab\r\ncd"},
    {"MarkerAndJump", "a|bc\r\nde", "^K 3 Down ^Q 3", "a|bc\r\nde"},
    {"MarkerBeyondLineEndIsTheLineEnd", "ab|\r\ncd",
     "Right Right Right Right Right Right Right Right Right Right ^K 1 Down ^Q 1", "ab|\r\ncd"},
    {"MarkerFollowsTextInsertedBeforeIt", "ab|c\r\nd", "^K 0 Home x y Down ^Q 0", "xyab|c\r\nd"},
    // Typing not yet stored in the line: the marker is the cursor's place after storing.
    {"MarkerInLineGrownByTyping", "ab|c\r\nd", "x y ^K 0 Down ^Q 0", "abxy|c\r\nd"},
    {"MarkerInLineShortenedByDeleting", "abc|d\r\ne", "^H ^K 0 Down ^Q 0", "ab|d\r\ne"},
    {"TopAndBottomWorkOnHiddenBlock", "a[bc]d|", "^K H ^Q B ^Q K", "abc|d"},
};
INSTANTIATE_TEST_SUITE_P(Markers, BlockScenario, ::testing::ValuesIn(kMarkers), CaseName());

// A bar right after "[" means that the cursor stands on the block's first character. ^K T takes
// the word under the cursor or, on a blank, the word before it, going back to the previous line if
// needed.
const Scenario kMarking[] = {
    {"BeginThenEnd", "a|bcd", "F7 Right Right F8", "a[bc]|d"},
    {"EndThenBeginWithControlKeys", "abc|d", "^K K Left Left ^K B", "a[|bc]d"},
    {"EndBeyondLineEndIsTheLineEnd", "a|b\r\ncd", "F7 Right Right Right Right F8", "a[b]|\r\ncd"},
    {"AcrossLines", "a|b\r\ncd", "F7 Down F8", "a[b\r\nc]|d"},
    {"WordInsideBeforeComma", "foo ba|r, baz", "^K T", "foo [|bar], baz"},
    {"WordOnBlankAfterIt", "foo bar|  baz", "^K T", "foo [|bar]  baz"},
    {"WordAtLineStartTakesPreviousLinesLastWord", "one two\r\n|  x", "^K T", "one [|two]\r\n  x"},
    {"HideTwiceShowsSameMarks", "a[bc]|d", "^K H ^K H", "a[bc]|d"},
};
INSTANTIATE_TEST_SUITE_P(Marking, BlockScenario, ::testing::ValuesIn(kMarking), CaseName());

// A cursor on either edge counts as outside the block, so CopyOnBlocksFirstCharacter inserts the
// copy before the old text and marks the copy. Only a cursor strictly between the marks makes copy
// and move do nothing. Marks in reverse order appear as "]" before "[", and the commands leave
// them alone. After a delete, the empty block goes to the start of the line: "ab[cd\r\nef]gh"
// becomes "[]abgh".
const Scenario kCopyMoveDelete[] = {
    {"CopyBehindBlock", "[ab]c|d", "^K C", "abc[|ab]d"},
    {"CopyOnBlocksFirstCharacter", "x[|ab]y", "^K C", "x[|ab]aby"},
    {"CopyOnBlockEnd", "x[ab]|y", "^K C", "xab[|ab]y"},
    {"CopyBeyondLineEndFillsBlanks", "ab|\r\n[cd]", "Right Right ^K C", "ab  [|cd]\r\ncd"},
    {"CopyInsideBlockDoesNothing", "[a|b]c", "^K C", "[a|b]c"},
    {"CopyOfHiddenBlockDoesNothing", "[ab]c|", "^K H ^K C", "abc|"},
    {"CopyOfReversedBlockDoesNothing", "a|bcd", "F8 Right Right F7 ^K C", "a]bc[|d"},
    {"CopyOfEmptyBlockDoesNothing", "ab|c", "F7 F8 ^K C", "ab[]|c"},
    {"MoveForward", "[ab]cd|e", "^K V", "cd[|ab]e"},
    {"MoveBackward", "x|y[ab]z", "^K V", "x[|ab]yz"},
    {"MoveOntoBlockBeginChangesNothing", "x[|ab]y", "^K V", "x[|ab]y"},
    {"MoveOntoBlockEndChangesNothing", "x[ab]|y", "^K V", "x[|ab]y"},
    {"MoveLinesUp", "1\r\n|2\r\n[3\r\n]", "^K V", "1\r\n[|3\r\n]2\r\n"},
    {"MoveInsideBlockDoesNothing", "[a|b]c", "^K V", "[a|b]c"},
    {"DeleteFromMidLine", "x\r\nab[cd\r\nef]gh|", "Left ^K Y", "x\r\n[]abg|h"},
    {"DeleteHiddenDoesNothing", "[ab]c|", "^K H ^K Y", "abc|"},
    {"DeleteReversedDoesNothing", "a|bcd", "F8 Right Right F7 ^K Y", "a]bc[|d"},
    {"DeleteEmptyBlockPutsItAtLineStart", "x\r\nab|c", "F7 F8 ^K Y", "x\r\n[]ab|c"},
    {"DeleteFirstLineTakesMarkerToTextStart", "[ab|\r\n]cd", "^K 1 ^K Y Down ^Q 1", "[]|cd"},
};
INSTANTIATE_TEST_SUITE_P(CopyMoveDelete, BlockScenario, ::testing::ValuesIn(kCopyMoveDelete),
                         CaseName());

// The block marks of the current line are cells that follow typing and deleting there.
const Scenario kMarksFollowEdits[] = {
    {"TypingAtBlockBeginStaysOutside", "[|ab]c", "x", "x[|ab]c"},
    {"TypingAtBlockEndJoinsBlock", "[ab]|c", "x", "[abx]|c"},
    {"DeletingAtBlockEndKeepsLastCharacter", "[ab]|cd", "Del", "[ab]|d"},
    {"DeletingBlocksFirstCharacter", "[|ab]c", "Del", "[|b]c"},
    {"BackspaceBeforeBlock", "x[|ab]c", "Backspace", "[|ab]c"},
};
INSTANTIATE_TEST_SUITE_P(MarksFollowEdits, BlockScenario, ::testing::ValuesIn(kMarksFollowEdits),
                         CaseName());

TEST(BlockCommands, CopyAndDeleteSetModifiedButEmptyCommandsDoNot) {
  EngineHost copied;
  copied.Edit("[ab]|", "^K C");
  EXPECT_TRUE(engine::EditorModified(copied.record));

  EngineHost refused;
  // The cursor is inside the block, so both commands give up before the modified flag is set.
  refused.Edit("[a|b]", "^K C ^K V");
  EXPECT_FALSE(engine::EditorModified(refused.record));
}

TEST(BlockCommands, MoveNeedsRoomForTwoCopiesAndWarns) {
  // 600 bytes free; a 150-byte block held twice for a moment leaves 450.
  const std::string block = TextOfSize(150);
  const std::string text = block + "tail";
  EngineHost host;
  // The size comes from the 154 bytes of plain text; the brackets and the bar given to LoadMarked
  // are notation and take no room.
  host.buffer_size = BufferLeaving(text.size(), 600);
  PromptWatch watch(host);
  host.LoadMarked("[" + block + "]tail|");
  host.Run("^K V");
  EXPECT_TRUE(watch.Saw("WARNING: 450 byte(s) left")) << watch.All();
  // The second copy exists only during the move, so the final text is as long as before despite
  // the warning.
  EXPECT_EQ(host.Text(), "tail" + block);
}

TEST(BlockCommands, CopyThatDoesNotFitChangesNothing) {
  const std::string text = "0123456789ab";
  EngineHost host;
  // The block has 11 bytes and 10 are free, so the copy fails by a single byte.
  host.buffer_size = BufferLeaving(text.size(), 10);
  PromptWatch watch(host);
  host.LoadMarked("[0123456789a]b|");
  host.Run("^K C Esc");
  EXPECT_TRUE(watch.Saw("ERROR: Out of space. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "[0123456789a]b|");
  EXPECT_TRUE(engine::EditorModified(host.record));  // set before the room was asked for
}

TEST(BlockCommands, MoveOfBlockHoldingTheTopLineKeepsTheWindowOnALineStart) {
  // The block starts in mid-line above the window and holds its top line; the cursor
  // at the end of the text puts the top line eight lines higher.
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "row" + std::to_string(i) + "\r\n";
  const size_t end = lines.find("row25") + 3;
  EngineHost host;
  host.LoadMarked("ro[" + lines.substr(2, end - 2) + "]" + lines.substr(end) + "|");
  host.Run("^K V");
  EXPECT_EQ(host.Text(), "ro" + lines.substr(end) + lines.substr(2, end - 2));
  engine::Engine& e = host.E();
  // The top line must be the start of the text or directly follow a line feed. A position merely
  // shifted along with the moved bytes could end up inside a line.
  EXPECT_TRUE(e.text.TopLine == engine::kTextStart || e.At(e.text.TopLine - 1) == '\n')
      << e.text.TopLine;
}

TEST(BlockCommands, MoveThatDoesNotFitLeavesTheWindowWhereItWas) {
  // The block holds the window's top line and ends in mid-line; its copy does not fit.
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "row" + std::to_string(i) + "\r\n";
  const size_t end = lines.find("row25") + 3;
  EngineHost host;
  // The block is 166 bytes long: ten lines of 6 bytes and fifteen of 7, plus 3, less the 2 before
  // the mark. The 10 free bytes are far too few for its copy.
  host.buffer_size = BufferLeaving(lines.size(), 10);
  PromptWatch watch(host);
  host.LoadMarked("ro[" + lines.substr(2, end - 2) + "]" + lines.substr(end) + "|");
  // A run without keys lets the window settle around the cursor, so that the top line and window
  // text saved below are a valid comparison for the failed move.
  host.Run();
  const engine::Pos top = host.E().text.TopLine;
  const std::string window = host.WindowText();
  // Makes sure that the top line lies before the block's end; otherwise the move would not put the
  // window's position at risk and the checks below would prove little.
  ASSERT_LT(top, host.E().blocks.BlockEnd);

  host.Run("^K V Esc");
  EXPECT_TRUE(watch.Saw("ERROR: Out of space. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Text(), lines);
  EXPECT_EQ(host.E().text.TopLine, top);
  EXPECT_EQ(host.WindowText(), window);
}

TEST(BlockDisplay, ShownBlockUsesBlockAttributeAndHideRemovesIt) {
  EngineHost host;
  // The cursor starts on the second line, so the first checks cover a marked line that is not the
  // cursor's own.
  host.LoadMarked("a[bc]d\r\ne|f");
  host.Run();
  const engine::Engine& e = host.E();
  const uint8_t text_attr = e.video.AttributeSet[engine::kAttrText];
  const uint8_t block_attr = e.video.AttributeSet[engine::kAttrBlock];
  // Arguments are a 0-based column and a window row. Row 0 is the prompt line, so "abcd" is in row
  // 1 and the marked "bc" in columns 1 and 2.
  EXPECT_EQ(host.WindowAttr(0, 1), text_attr);
  EXPECT_EQ(host.WindowAttr(1, 1), block_attr);
  EXPECT_EQ(host.WindowAttr(2, 1), block_attr);
  EXPECT_EQ(host.WindowAttr(3, 1), text_attr);

  host.Run("^K H");
  EXPECT_EQ(host.WindowAttr(1, 1), text_attr);
  host.Run("Up Home F7 Right Right F8");  // on the cursor's own line, drawn from the line buffer
  EXPECT_EQ(host.WindowAttr(0, 1), block_attr);
  EXPECT_EQ(host.WindowAttr(1, 1), block_attr);
  EXPECT_EQ(host.WindowAttr(2, 1), text_attr);
  host.Run("^K H");  // hiding and showing redraw the cursor's own line too
  EXPECT_EQ(host.WindowAttr(0, 1), text_attr);
  host.Run("^K H");
  EXPECT_EQ(host.WindowAttr(0, 1), block_attr);
}

}  // namespace
}  // namespace engine_test
