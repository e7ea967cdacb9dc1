// Find, replace, Find next and Restore line on the headless PC: golden scenarios ("|" the
// cursor, "[" "]" the shown block), the messages, the question's blinking cursor, the
// capacity stop and lines that change when the search stores them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/engine/block_test_support.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/scenario_support.h"

namespace engine_test {
namespace {

class FindScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(FindScenario, GivesTheExpectedTextAndCursor) {
  EngineHost host;
  const Scenario& s = GetParam();
  EXPECT_EQ(host.Edit(s.before, s.keys), s.after) << "keys: " << s.keys;
}

// "^Q F" text Enter options Enter; a failed search without G or L waits for Esc.
const Scenario kFinds[] = {
    {"TheInsideOther", "|other then", "^Q F t h e Enter Enter", "othe|r then"},
    {"FindNextGoesOnBehindTheMatch", "|other then", "^Q F t h e Enter Enter ^L", "other the|n"},
    {"WholeWordSkipsWordParts", "|other then the end", "^Q F t h e Enter W Enter",
     "other then the| end"},
    {"WholeWordNeedsNoBlankAtTextStartOrRangeEnd", "|the", "^Q F t h e Enter w Enter", "the|"},
    {"WholeWordNotFoundStaysPut", "ot|her then", "^Q F t h e Enter W Enter Esc", "ot|her then"},
    {"BackwardsLandsOnTheMatch", "one two one two|", "^Q F o n e Enter B Enter",
     "one two |one two"},
    {"BackwardsRepeatFindsThePreviousOne", "one two one two|", "^Q F o n e Enter B Enter ^L",
     "|one two one two"},
    {"BackwardsNeverFindsTheSameMatchAgain", "one two one two|",
     "^Q F o n e Enter B Enter ^L ^L Esc", "|one two one two"},
    {"CountThree", "|xaxaxa", "^Q F a Enter 3 Enter", "xaxaxa|"},
    {"CountBeyondTheMatchesStopsAfterTheLast", "|xaxa", "^Q F a Enter 3 Enter Esc", "xaxa|"},
    {"CountZeroIsOne", "|xaxa", "^Q F a Enter 0 Enter", "xa|xa"},
    {"CountOne", "|xaxa", "^Q F a Enter 1 Enter", "xa|xa"},
    {"NoCountIsOne", "|xaxa", "^Q F a Enter Enter", "xa|xa"},
    {"CountWrapsInSixteenBits", "|xaxaxa", "^Q F a Enter 6 5 5 3 8 Enter", "xaxa|xa"},
    {"GlobalEndsBehindTheLastMatch", "cab a|b abc", "^Q F a b Enter G Enter", "cab ab ab|c"},
    {"GlobalBackwardsEndsOnTheFirstMatch", "cab a|b abc", "^Q F a b Enter G B Enter",
     "c|ab ab abc"},
    {"GlobalFindingNothingGoesToTheRangeStart", "ab|c", "^Q F z Enter G Enter", "|abc"},
    {"LocalStaysInTheBlock", "x [x x] x|", "^Q F x Enter L Enter", "x [x x]| x"},
    {"LocalUsesAHiddenBlock", "x [x x] x|", "^K H ^Q F x Enter L Enter", "x x x| x"},
    {"LocalInAReversedBlockFindsNothing", "a]bc[abc|", "^Q F b Enter L Enter", "a]bc[|abc"},
    {"GlobalAfterLocalKeepsTheBlockRange", "x [x x] x|", "^Q F x Enter L G Enter", "x [x x]| x"},
    {"IgnoreCaseMatchesMixedCase", "|xaBcx ABC", "^Q F a b c Enter U Enter", "xaBc|x ABC"},
    {"ExactCaseByDefault", "|ABC abc", "^Q F a b c Enter Enter", "ABC abc|"},
    {"SoundsLikeSmyth", "|Smyth", "^Q F S m i t h Enter S Enter", "Smyth|"},
    {"SoundsLikeTakesTrailingVowels", "|Smithe", "^Q F S m i t h Enter S Enter", "Smithe|"},
    {"SoundsLikeIsWholeWords", "|Smiths Smith", "^Q F S m i t h Enter S Enter", "Smiths Smith|"},
    {"SoundsLikeNeedsTheFirstLetter", "|mith", "^Q F S m i t h Enter S Enter Esc", "|mith"},
    {"SoundsLikeRupert", "|Rupert", "^Q F R o b e r t Enter S Enter", "Rupert|"},
    {"EmptyStringLeavesTheCursor", "ab|c", "^Q F Enter Enter", "ab|c"},
    {"EmptyStringWithGlobalEnds", "ab|c", "^Q F Enter G Enter", "|abc"},
    {"EmptyStringWithLocalBackwardsEnds", "a[bc]d|", "^Q F Enter L B Enter", "a[bc]|d"},
    {"FindNextBeforeAnyFindKeepsTheCursor", "ab|c", "^L", "ab|c"},
    // A cursor right of the line's end comes back to the end: x lands behind b.
    {"FindNextBeforeAnyFindReturnsToTheLineEnd", "ab|\r\ncd", "Right Right Right ^L x",
     "abx|\r\ncd"},
    {"SearchStringHoldsNoLineEnd", "|ab\r\ncd", "^Q F b ^P ^M ^P ^J c Enter Enter Esc",
     "|ab\r\ncd"},
    {"MatchNeverReachesPastTheText", "|abc", "^Q F c ^P ^I Enter S G Enter", "|abc"},
};
INSTANTIATE_TEST_SUITE_P(Find, FindScenario, ::testing::ValuesIn(kFinds), CaseName());

// "^Q A" text Enter replacement Enter options Enter, then the answers.
const Scenario kReplaces[] = {
    {"AskedYes", "|a b", "^Q A a Enter x y Enter Enter y", "xy| b"},
    {"AskedNoSkipsButCounts", "|a b a", "^Q A a Enter x Enter Enter n", "a| b a"},
    {"CtrlYAnswersYes", "|a b", "^Q A a Enter x Enter Enter ^Y", "x| b"},
    {"GlobalNoAskReplacesAll", "a b| a b a", "^Q A a Enter x y Enter G N Enter", "xy b xy b xy|"},
    {"GlobalSkipAndReplace", "|a a a", "^Q A a Enter b Enter G Enter n y n", "a b a|"},
    {"InterruptKeepsWhatWasReplaced", "|a a a", "^Q A a Enter b Enter G Enter y ^U Esc", "b a| a"},
    {"SearchGoesOnBehindEachReplacement", "|aaaa", "^Q A a a Enter a Enter G Enter y y", "aa|"},
    {"EmptyReplacementRemovesEveryMatch", "one x one y", "^Q A o n e Enter Enter G N Enter",
     " x | y"},
    {"BackwardsReplaceGoesOnBeforeTheMatch", "ab ab|", "^Q A a b Enter c d e Enter G B N Enter",
     "|cde cde"},
    {"LocalReplaceFollowsTheGrowingBlock", "x [a a] a|", "^Q A a Enter b b Enter L N Enter",
     "x [bb bb]| a"},
    {"EmptySearchInsertsAtTheCursorCountTimes", "a|b", "^Q A Enter X Enter 2 Enter y y", "aXX|b"},
    {"EmptySearchWithGlobalInsertsOnce", "a|b", "^Q A Enter X Enter G N Enter", "X|ab"},
    {"FindNextRepeatsAReplace", "|a a", "^Q A a Enter b Enter N Enter ^L", "b b|"},
    {"ReplaceCountTwo", "|a a a", "^Q A a Enter b Enter 2 N Enter", "b b| a"},
    // The TAB's sound code is that of CR and LF, which a sounds-like match passes over
    // unless the line end stops it.
    {"SoundsLikeMatchStopsAtTheLineEnd", "|a\t\r\n.b", "^Q A a ^P ^I Enter x Enter S N Enter",
     "x|\r\n.b"},
};
INSTANTIATE_TEST_SUITE_P(Replace, FindScenario, ::testing::ValuesIn(kReplaces), CaseName());

const Scenario kRestoreLine[] = {
    {"UndoesTypingOnTheLine", "ab|c\r\nd", "x y ^Q L", "abc|\r\nd"},
    {"KeepsWhatWasStoredBeforeTheCursorCameBack", "ab|c\r\nd", "x Down Up ^Q L", "abx|c\r\nd"},
};
INSTANTIATE_TEST_SUITE_P(RestoreLine, FindScenario, ::testing::ValuesIn(kRestoreLine), CaseName());

TEST(FindPrompts, KeepTheLastAnswersAndOptionsAcrossEditCalls) {
  EngineHost host;
  host.LoadMarked("|a b a b");
  host.Run("^Q F a Enter G Enter");
  EXPECT_EQ(host.Marked(), "a b a| b");
  host.record.CursorOffset = 0;
  // Enter takes the old answers; the first typed key replaces one.
  host.Run("^Q A Enter x Enter Enter y n");
  EXPECT_EQ(host.Marked(), "x b a| b");
  // Find next in a later call repeats the replace, globally from the text start.
  host.Run("^L y");
  EXPECT_EQ(host.Marked(), "x b x| b");
  EXPECT_TRUE(engine::EditorModified(host.record));
}

// Loaded plainly: "[" marks the block in the golden strings.
TEST(FindIgnoreCase, LeavesPunctuationAlone) {
  EngineHost host;
  host.Load("a{b[");
  host.Run("^Q F [ Enter U Enter");
  EXPECT_EQ(host.CursorOffset(), 4);
}

TEST(FindMessages, NotFoundWaitsForEscAndSwallowsOtherKeys) {
  EngineHost host;
  PromptWatch watch(host);
  host.LoadMarked("a|bc");
  host.Run("^Q F z Enter Enter x y Esc");
  EXPECT_TRUE(watch.Saw("Search string not found. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "a|bc");
}

TEST(FindMessages, InterruptAtAPrompt) {
  EngineHost host;
  PromptWatch watch(host);
  host.LoadMarked("a|bc");
  host.Run("^Q A b Enter ^U Esc");
  EXPECT_TRUE(watch.Saw("*** INTERRUPTED. Press <ESC>")) << watch.All();
  EXPECT_EQ(host.Marked(), "a|bc");
  EXPECT_FALSE(engine::EditorModified(host.record));
}

TEST(FindMessages, PromptsAndQuestion) {
  EngineHost host;
  PromptWatch watch(host);
  host.LoadMarked("|ab");
  host.Run("^Q A a Enter x Enter Enter y");
  EXPECT_TRUE(watch.SawInOrder("Find: a", "Replace with: x")) << watch.All();
  EXPECT_TRUE(watch.SawInOrder("Replace with: x", "Options:")) << watch.All();
  EXPECT_TRUE(watch.Saw("Replace (Y/N):")) << watch.All();
}

// While the question waits, the cursor blinks between the match and the end of the
// question, sleeping between key tests; the Y and N show in the text attribute.
TEST(ReplaceQuestion, CursorAlternatesWhileItWaits) {
  EngineHost host;
  std::set<std::pair<int, int>> places;
  int polls = 0;
  uint8_t y_attr = 0, paren_attr = 0;
  host.idle_hook = [&](uint16_t, uint16_t) {
    if (!host.record.BufferBlock || host.WindowRow(0).rfind("Replace (Y/N): ", 0) != 0) return;
    places.insert(host.pc.CursorPosition());
    y_attr = host.WindowAttr(9, 0);
    paren_attr = host.WindowAttr(8, 0);
    if (++polls == 20) {
      host.Keys("y F10");
    }
  };
  host.LoadMarked("|xab");
  EXPECT_EQ(host.RunRaw("^Q A a Enter c Enter Enter"), kExitF10);
  EXPECT_EQ(host.Text(), "xcb");
  const int top = host.record.WinTop, left = host.record.WinLeft;
  EXPECT_TRUE(places.count({top + 1, left + 2})) << "the text cursor behind the match";
  EXPECT_TRUE(places.count({top, left + 15})) << "behind the question";
  EXPECT_GE(host.backend.SleptMs(), 19 * 100);
  const engine::Engine& e = host.E();
  EXPECT_EQ(y_attr, e.video.AttributeSet[engine::kAttrText]);
  EXPECT_EQ(paren_attr, e.video.AttributeSet[engine::kAttrStatus]);
}

// An extended key skips the match as one key: its scan code answers nothing else.
TEST(ReplaceQuestion, ExtendedKeySkipsOnce) {
  EngineHost host;
  host.LoadMarked("|a a");
  host.Run("^Q A a Enter b Enter G Enter Down y");
  EXPECT_EQ(host.Text(), "a b");
}

// Replacing with N while keys wait does no screen work per match, and the keys wait
// for the loop; with no key waiting the window shows every change.
TEST(ReplaceNoAsk, TypedAheadKeysRunAfterTheReplace) {
  EngineHost host;
  host.LoadMarked("|a b a");
  host.Run("^Q A a Enter c Enter G N Enter x");
  EXPECT_EQ(host.Marked(), "c b cx|");
}

TEST(ReplaceNoAsk, WindowShowsTheResult) {
  EngineHost host;
  host.LoadMarked("|one x one\r\ny one");
  host.Keys("^Q A o n e Enter Enter G N Enter");
  host.backend.WaitIdle();
  host.Run();
  EXPECT_EQ(host.Text(), " x\r\ny");
  EXPECT_EQ(host.WindowText().rfind(" x\ny\n\n", 0), 0u) << host.WindowText();
}

// Lines that the search stores lose their trailing blanks; a match found before that
// must not be replaced at a stale place (which would eat the line ends).
struct StoredLineCase {
  const char* name;
  const char* before;
  const char* keys;
  bool wait_idle;  // deliver F10 only after the command, so no key waits during it
  const char* after;
};

void PrintTo(const StoredLineCase& c, std::ostream* os) { *os << c.name; }

class StoredLines : public ::testing::TestWithParam<StoredLineCase> {};

TEST_P(StoredLines, KeepTheLineEnds) {
  const StoredLineCase& c = GetParam();
  EngineHost host;
  host.LoadMarked(c.before);
  host.Keys(c.keys);
  if (c.wait_idle) host.backend.WaitIdle();
  host.Run();
  EXPECT_EQ(host.Text(), c.after);
}

const StoredLineCase kStoredLines[] = {
    // The search goes on at the stored line's end, not inside the next line.
    {"ReplacementEndingInBlanks", "|ax\r\nxb\r\ncx",
     "^Q A x Enter y Space Space Space Enter G N Enter", true, "ay\r\ny   b\r\ncy"},
    {"LinesEndingInALoneLineFeed", "|ax\nbx\ncx", "^Q A x Enter y Enter G N Enter", true,
     "ay\r\nby\r\ncy"},
    {"MatchOfTrimmedBlanksIsNotReplaced", "|ab  \r\ncd", "^Q A b Space Enter X Enter Enter y Esc",
     false, "ab\r\ncd"},
    {"MatchOnALineWithTrailingBlanks", "|ab  \r\ncd", "^Q A b Enter X Enter Enter y", false,
     "aX\r\ncd"},
};
INSTANTIATE_TEST_SUITE_P(Find, StoredLines, ::testing::ValuesIn(kStoredLines), CaseName());

// A replacement that makes its line too long splits it when the line is shown; the search
// goes on behind the replacement, now on the next line, and never finds it again.
TEST(ReplaceNoAsk, GoesOnBehindAReplacementSplitOff) {
  EngineHost host;
  bool pushed = false;
  host.idle_hook = [&](uint16_t, uint16_t) {
    if (pushed || !host.record.BufferBlock) return;
    if (host.WindowRow(0).find("Line too long - CR inserted") == std::string::npos) return;
    pushed = true;
    host.Keys("Esc F10");
  };
  const std::string bs(239, 'b');
  host.Load(bs + "x\r\nend");
  EXPECT_EQ(host.RunRaw("^Q A x Enter y y y y y y y y y x Enter G N Enter"), kExitF10);
  EXPECT_TRUE(pushed);
  EXPECT_EQ(host.Text(), bs + "yyy\r\nyyyyyyx\r\nend");
}

// An empty match repeated by the count without the question inserts in one place: once
// its line is split as too long in front of the insertion point, the command ends after
// that one message instead of stopping at it again every few replacements. Split off
// behind the break, the insertions go on in the short new line.
TEST(ReplaceNoAsk, EmptyMatchEndsAtTheSplitOfItsLine) {
  const std::string bs(240, 'b');
  std::string xy;
  for (int i = 0; i < 8; ++i) xy += "xy";
  struct Case {
    std::string before, count, after;
    size_t cursor;
  };
  const Case cases[] = {
      {"|" + bs, "9 9 9", xy.substr(0, 10) + bs.substr(0, 232) + "\r\n" + bs.substr(0, 8), 10},
      {bs + "|", "9", bs + "xy\r\n" + xy, 240 + 4 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 1));
    EngineHost host;
    int escapes = 0;
    bool exit_pushed = false;
    host.idle_hook = [&](uint16_t, uint16_t) {
      if (!host.record.BufferBlock || host.pc.KeyWaiting()) return;
      const std::string prompt = host.WindowRow(0);
      if (prompt.find("Line too long - CR inserted") != std::string::npos) {
        if (++escapes <= 200) host.Keys("Esc");  // then the script runs out: stuck
      } else if (!exit_pushed && prompt.find(" Col ") != std::string::npos) {
        exit_pushed = true;  // the status line: the command has ended
        host.Keys("F10");
      }
    };
    host.LoadMarked(c.before);
    EXPECT_EQ(host.RunRaw("^Q A Enter x y Enter " + c.count + " N Enter"), kExitF10);
    EXPECT_EQ(host.Text(), c.after);
    EXPECT_EQ(host.CursorOffset(), c.cursor) << "behind the last replacement";
  }
}

// A replacement that keeps growing the text stops at the capacity: the ones made stay,
// the block behind them moved with them, and the cursor is at the match that did not fit.
TEST(ReplaceCapacity, StopsCleanlyWhenTheTextIsFull) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "no ask, keys typed ahead");
    EngineHost host;
    host.buffer_size = 1700;  // room for 121 bytes of text during an edit call
    PromptWatch watch(host);
    std::string text;
    for (int i = 0; i < 50; ++i) text += "a ";
    host.LoadMarked(text + "[zz]");
    std::string keys =
        asked ? "^Q A a Enter a a a a Enter G Enter" : "^Q A a Enter a a a a Enter G N Enter";
    if (asked) {
      for (int i = 0; i < 7; ++i) keys += " y";
    }
    host.Run(keys + " Esc");
    EXPECT_TRUE(watch.Saw("ERROR: Out of space. Press <ESC>")) << watch.All();
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += i < 6 ? "aaaa " : "a ";
    EXPECT_EQ(host.Text(), expected + "zz");
    EXPECT_EQ(host.record.BlockBegin, expected.size());
    EXPECT_EQ(host.record.BlockEnd, expected.size() + 2);
    EXPECT_EQ(host.CursorOffset(), 6 * 5 + 1) << "behind the seventh a";
    // The engine goes on editing the full text.
    host.Run("^Y");
    EXPECT_EQ(host.Text(), "");
  }
}

}  // namespace
}  // namespace engine_test
