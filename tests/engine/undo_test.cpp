// Undo (^U) and Redo (^Q U): golden scenarios of what one Undo takes back and where the
// cursor goes, the history across edit calls, the bell, the room an undone change needs,
// and the bound on the history's memory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "jotter/engine/engine_state.h"
#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/scenario_support.h"

namespace engine_test {
namespace {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UndoScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(UndoScenario, GivesTheExpectedTextAndCursor) {
  EngineHost host;
  const Scenario& s = GetParam();
  EXPECT_EQ(host.Edit(s.before, s.keys), s.after) << "keys: " << s.keys;
}

// Each case's keys end with the Undos and Redos; the cursor is where the step began
// (Undo) or where it left it (Redo).
const Scenario kSteps[] = {
    {"TypingRunIsOneStep", "ab|c", "x y z ^U", "ab|c"},
    {"TypingRunRedone", "ab|c", "x y z ^U ^Q U", "abxyz|c"},
    {"BackspaceJoinsTheRun", "abc|", "x ^H ^H y ^U", "abc|"},
    {"CursorMoveEndsTheRun", "|abc", "x y Right Right z ^U", "xyab|c"},
    {"SecondUndoTakesTheRunBefore", "|abc", "x y Right Right z ^U ^U", "|abc"},
    {"LeavingTheLineEndsTheRun", "a|\r\nb", "x Down y ^U ^U", "a|\r\nb"},
    {"TypingRightOfTheLineEnd", "ab|\r\nc", "End Right Right x ^U", "ab|\r\nc"},
    {"NewLine", "ab|cd", "Enter ^U", "ab|cd"},
    {"NewLineWithIndent", "  ab|cd", "Enter ^U", "  ab|cd"},
    {"NewLineRedone", "  ab|cd", "Enter ^U ^Q U", "  ab\r\n  |cd"},
    {"TypingThenNewLineAreTwoSteps", "a|b", "x Enter ^U", "ax|b"},
    {"DeleteLine", "ab\r\nc|d\r\nef", "^Y ^U", "ab\r\nc|d\r\nef"},
    {"DeleteLineRedone", "ab\r\nc|d\r\nef", "^Y ^U ^Q U", "ab\r\n|ef"},
    {"DeleteWord", "ab c|d e", "^T ^U", "ab c|d e"},
    {"JoinByBackspace", "ab\r\n|cd", "^H ^U", "ab\r\n|cd"},
    {"InsertLine", "ab|cd", "^N ^U", "ab|cd"},
    {"DeleteBlock", "a[bc]d|e", "^K Y ^U", "[]abcd|e"},
    {"DeleteBlockRedone", "a[bc]d|e", "^K Y ^U ^Q U", "[]ade|"},
    // The block marks follow the undone text as they follow any change.
    {"CopyBlock", "[ab]c|d", "^K C ^U", "abc[]|d"},
    {"CopyBlockRedone", "[ab]c|d", "^K C ^U ^Q U", "abc[]|abd"},
    {"MoveBlock", "[ab]cd|e", "^K V ^U", "abcd[]|e"},
    {"MoveBlockRedone", "[ab]cd|e", "^K V ^U ^Q U", "cd[]|abe"},
    {"RestoreLineIsAStep", "ab|c", "x ^Q L ^U", "abx|c"},
    {"RestoreLineThenTheTyping", "ab|c", "x ^Q L ^U ^U", "ab|c"},
    {"UndoGoesThroughTheUnstoredLine", "ab\r\nc|d", "^Y x ^U ^U", "ab\r\nc|d"},
    // The block marked in undone text goes onto the change, not back into the line end.
    {"MarksInUndoneTextGoOntoTheChange", "ab\r\n|", "Right Right x ^K T ^U ^K Y", "ab\r\n[]|"},
    {"RedoAfterANewChangeDoesNothing", "ab|", "x ^U y ^Q U", "aby|"},
    {"TabAlignment", "ab  cd\r\n|x", "Tab ^U", "ab  cd\r\n|x"},
};
INSTANTIATE_TEST_SUITE_P(Steps, UndoScenario, ::testing::ValuesIn(kSteps), CaseName());

class UndoTest : public EngineTest {
 protected:
  int Bells() const { return host.backend.Bells(); }
  engine::UndoHistory& History() { return host.E().text.undo; }
};

TEST_F(UndoTest, NothingToTakeBackOrDoAgainRingsTheBell) {
  host.LoadMarked("ab|c");
  host.Run("^U");
  EXPECT_EQ(Bells(), 1);
  host.Run("^Q U");
  EXPECT_EQ(Bells(), 2);
  host.Run("x ^U ^U ^Q U ^Q U");
  EXPECT_EQ(host.Marked(), "abx|c");
  EXPECT_EQ(Bells(), 4);
}

TEST_F(UndoTest, APauseEndsTheRunOfTyping) {
  host.LoadMarked("ab|");
  host.Keys("x");
  host.backend.Pause(999);
  host.Keys("y");
  host.backend.Pause(1000);
  host.Keys("z ^U");
  host.Run();
  EXPECT_EQ(host.Marked(), "abxy|");
}

TEST_F(UndoTest, APasteIsOneStep) {
  host.LoadMarked("ab|\r\nc");
  host.backend.Paste("one\r\ntwo");
  host.Keys("^U");
  host.Run();
  EXPECT_EQ(host.Marked(), "ab|\r\nc");
  host.Run("^Q U");
  EXPECT_EQ(host.Marked(), "abone\r\ntwo|\r\nc");
}

// The history is kept across edit calls and saves; Modified stays set after undoing back
// to the saved text, since the engine cannot know what the file holds.
TEST_F(UndoTest, HistoryOutlivesTheEditCallAndTheSave) {
  host.LoadMarked("ab|");
  host.Run("x y");
  ASSERT_EQ(engine::EditorSaveFile(host.record, false), engine::kSaveDone);
  host.Run("^U");
  EXPECT_EQ(host.Marked(), "ab|");
  EXPECT_TRUE(engine::EditorModified(host.record));
  host.Run("^Q U");
  EXPECT_EQ(host.Marked(), "abxy|");
}

// A text loaded anew between edit calls is a new start: nothing of the old one is undone
// into it.
TEST_F(UndoTest, ANewTextStartsANewHistory) {
  host.LoadMarked("ab|");
  host.Run("x");
  host.Load("other");
  host.Run("^U");
  EXPECT_EQ(host.Text(), "other");
  EXPECT_EQ(Bells(), 1);
}

TEST_F(UndoTest, TheWindowFollowsTheCursorToTheUndoneChange) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  host.Load(text);
  host.Run("Down Down ^Y Ctrl-PgDn ^U");
  EXPECT_EQ(host.Text(), text);
  EXPECT_EQ(host.CursorOffset(), text.find("line 2"));
  EXPECT_EQ(host.WindowRow(1).substr(0, 6), "line 2");
  EXPECT_EQ(host.E().window.CursorRow, 1);
}

TEST_F(UndoTest, MarkersAndTheBlockFollowAnUndoneChange) {
  host.LoadMarked("ab|cd[ef]");
  host.Run("^K 0 x y z ^U ^Q 0");
  EXPECT_EQ(host.Marked(), "ab|cd[ef]");
  host.LoadMarked("x\r\nab|cd[ef]");
  host.Run("^K 1 Up ^Y ^U ^Q 1");
  EXPECT_EQ(host.Marked(), "x\r\nab|cd[ef]");
}

// One step of a thousand replacements is taken back and made again whole.
TEST_F(UndoTest, AGlobalReplaceIsOneStep) {
  std::string text, replaced;
  for (int i = 0; i < 1000; ++i) {
    const std::string gap = i == 0 ? "" : i % 7 == 0 ? "\r\n" : " ";
    text += gap + "an ab";
    replaced += gap + "an xyz";
  }
  host.Load("q" + text);
  host.Run("End ^Q A a b Enter x y z Enter G N Enter");
  ASSERT_EQ(host.Text(), "q" + replaced);
  const uint16_t after_replace = host.CursorOffset();
  host.Run("^U");
  EXPECT_EQ(host.Text(), "q" + text);
  EXPECT_EQ(host.CursorOffset(), ("q" + text).find("\r\n"));  // where End put it
  host.Run("^Q U");
  EXPECT_EQ(host.Text(), "q" + replaced);
  EXPECT_EQ(host.CursorOffset(), after_replace);
  EXPECT_EQ(Bells(), 0);
}

// A line that grew past the room left could not be stored and was restored: taking the
// restore back would need that room.
TEST_F(UndoTest, AStepThatDoesNotFitRingsTheBellAndChangesNothing) {
  PromptWatch watch(host);
  const std::string text = "ab\r\ncd";
  host.buffer_size = BufferLeaving(text.size(), 5);
  host.LoadMarked("ab|\r\ncd");
  host.Run("1 2 3 4 5 6 7 8 Down Esc ^Q L ^U");
  ASSERT_TRUE(watch.Saw("ERROR: Out of space")) << watch.All();
  EXPECT_EQ(host.Marked(), "ab|\r\ncd");
  EXPECT_EQ(Bells(), 1);
}

// A character the code page lacks stands in the text as a placeholder; taken out and
// brought back by Undo (or made again by Redo), it is still saved as itself.
TEST_F(UndoTest, PlaceholdersComeBackWithTheirCharacters) {
  const std::string file = "a\xE2\x82\xAC b\r\nnext \xE2\x82\xAC\r\n";
  const struct {
    const char* keys;
    std::string saved;
  } cases[] = {
      {"^Y ^U", file},
      {"Down ^Y ^U Up", file},
      {"Right Del Down ^U", file},
      {"^Y Down Up ^U ^Q U ^U", file},
      {"F7 Down F8 Ctrl-PgDn ^K V ^U ^Q U", "next \xE2\x82\xAC\r\na\xE2\x82\xAC b\r\n"},
      // Deleted on a visit to the line that had already changed it, before the
      // placeholder or behind it: the line buffer, not the text, holds it then.
      {"End x Home Right Del ^U", "a\xE2\x82\xAC bx\r\nnext \xE2\x82\xAC\r\n"},
      {"x Right Del ^U Down", "xa\xE2\x82\xAC b\r\nnext \xE2\x82\xAC\r\n"},
      {"End x Home Right Right ^H ^U ^U", file},
      {"End x Home Right Del ^U ^Q U ^U", "a\xE2\x82\xAC bx\r\nnext \xE2\x82\xAC\r\n"},
  };
  for (const auto& c : cases) {
    EngineHost host;
    host.Load(file);
    host.Run(std::string("Esc ") + c.keys);  // the load notice about the placeholders
    ASSERT_EQ(engine::EditorSaveFile(host.record, false), engine::kSaveDone);
    EXPECT_EQ(ReadFileBytes(engine::EditorFileName(host.record)), c.saved) << c.keys;
  }
}

// A placeholder byte typed beside one from the file is another character: Undo takes
// the typed one away, not the file's.
TEST_F(UndoTest, ATypedPlaceholderByteIsNotTheFilesCharacter) {
  const std::string file = "a\xE2\x82\xAC b\r\n";
  const struct {
    const char* before;  // the keys before the typed placeholder byte, and after it
    const char* after;
    std::string saved;
  } cases[] = {
      {"Esc Right", "Down ^U", file},
      {"Esc Right Right", "Down ^U", file},
      {"Esc Right", "Down ^U ^Q U ^U", file},
  };
  for (const auto& c : cases) {
    EngineHost host;
    host.Load(file);
    host.Keys(c.before);
    host.Push(engine::kPlaceholder);
    host.Keys(c.after);
    host.Run();
    ASSERT_EQ(engine::EditorSaveFile(host.record, false), engine::kSaveDone);
    EXPECT_EQ(ReadFileBytes(engine::EditorFileName(host.record)), c.saved)
        << c.before << " FE " << c.after;
  }
}

// When the history outgrows its bound the oldest steps go: what remains still undoes
// exactly, back to the text the oldest kept step started from.
TEST_F(UndoTest, TheBoundDropsTheOldestSteps) {
  const std::string big = host.PathIn("big.txt");
  {
    std::ofstream out(big, std::ios::binary);
    for (int i = 0; i < 800; ++i) out << std::string(58, 'b') << "\r\n";
  }
  host.x1 = 1;
  host.x2 = 80;
  host.LoadMarked("|");
  host.Keys("^K R");
  host.Type(big);
  host.Keys("Enter ^K Y a");
  const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,";
  for (size_t i = 1; i < typed.size(); ++i) host.Keys("^K R Enter ^K Y " + typed.substr(i, 1));
  host.Run();
  ASSERT_EQ(host.Text(), typed);
  EXPECT_FALSE(History().ReachesStart());
  EXPECT_LE(History().MemoryBytes(), engine::UndoHistory::kMemoryBound);
  const size_t kept = History().UndoSteps();
  std::string undos;
  for (size_t i = 0; i < kept; ++i) undos += "^U ";
  host.Run(undos);
  EXPECT_EQ(Bells(), 0);
  host.Run("^U");
  EXPECT_EQ(Bells(), 1);
  // Round r was steps 3r (read), 3r + 1 (delete) and 3r + 2 (its letter): Undo went back
  // to the text before the oldest step kept.
  const size_t dropped = 3 * typed.size() - kept;
  ASSERT_GT(dropped, 0u);
  const std::string read_in = dropped % 3 == 1 ? ReadFileBytes(big) : "";
  EXPECT_EQ(host.Text(), typed.substr(0, dropped / 3) + read_in);
}

}  // namespace
}  // namespace engine_test
