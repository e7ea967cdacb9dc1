// The text buffer: line navigation, the LineBuffer with its tab fillers and block marks,
// the long-line split, storing a line back, a change that does not fit, and the
// positions the engine keeps that follow openings and deletions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "jotter/engine/text_change.h"
#include "tests/engine/core_test_support.h"

namespace engine_test {
namespace {

using engine::kTextStart;
using engine::Pos;

constexpr Pos S = kTextStart;

// Opens (n > 0, with '?') or closes (n < 0) the text at p through the text-change primitive.
void Shift(engine::Engine& e, Pos p, int n) {
  engine::ReplaceText(e, p, n > 0 ? 0 : -n, std::string(static_cast<size_t>(std::max(n, 0)), '?'));
}

TEST_F(EngineTest, LineNavigationFindsStartsAndStopsAtTheEnds) {
  // Lines at S, S+4, S+8 (empty) and S+10; the final LF (S+13) ends the text.
  engine::Engine& e = DirectEngine(host, "ab\r\ncd\r\n\r\nef");
  ASSERT_EQ(e.text.TextEnd, S + 13);
  const std::optional<Pos> none;
  struct Case {
    const char* what;
    std::optional<Pos> got, expected;
  };
  const Case cases[] = {
      {"LineStart(first)", e.text.LineStart(S), S},
      {"LineStart(on LF)", e.text.LineStart(S + 3), S},
      {"LineStart(mid)", e.text.LineStart(S + 5), S + 4},
      {"LineStart(empty)", e.text.LineStart(S + 8), S + 8},
      {"NextLine(first)", e.text.NextLine(S), S + 4},
      {"NextLine(empty)", e.text.NextLine(S + 8), S + 10},
      {"NextLine(last)", e.text.NextLine(S + 10), none},
      {"PrevLine(first)", e.text.PrevLine(S), none},
      {"PrevLine(second)", e.text.PrevLine(S + 4), S},
      {"PrevLine(after empty)", e.text.PrevLine(S + 10), S + 8},
      {"PrevLine(empty)", e.text.PrevLine(S + 8), S + 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(EngineTest, LoadLineExpandsTabsToTheNextMultipleOfEight) {
  struct Case {
    const char* line;
    const char* cells;  // fillers as '~'
    int text_len;       // characters and the CR
  };
  const Case cases[] = {
      {"a\tb", "a\t~~~~~~b ", 4},
      {"abc\tx", "abc\t~~~~x ", 6},
      {"1234567\tx", "1234567\tx ", 10},
      {"\t\tx", "\t~~~~~~~\t~~~~~~~x ", 4},
      {"", " ", 1},
  };
  for (const Case& c : cases) {
    EngineHost h;
    engine::Engine& e = DirectEngine(h, std::string(c.line) + "\r\nnext");
    e.LoadLine();
    const std::string cells = c.cells;
    EXPECT_EQ(Cells(e, static_cast<int>(cells.size())), cells) << c.line;
    EXPECT_EQ(e.line.LineTextLen, c.text_len) << c.line;
    EXPECT_EQ(e.LastNonBlank(), static_cast<int>(cells.size()) - 2) << c.line;
  }
}

TEST_F(EngineTest, LBToTextCountsFillersOut) {
  engine::Engine& e = DirectEngine(host, "a\tb");
  e.LoadLine();
  const std::array<std::pair<int, Pos>, 6> cases = {
      {{0, S}, {1, S + 1}, {2, S + 2}, {5, S + 2}, {8, S + 2}, {9, S + 3}}};
  for (auto [cell, pos] : cases) EXPECT_EQ(e.LBToText(cell), pos) << "cell " << cell;
  e.line.Cursor = 40;  // right of the end counts as the end
  EXPECT_EQ(e.CursorTextPos(), S + 3);
}

std::string Chars(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

TEST_F(EngineTest, LongLinesSplitAtCell242AfterTheMessage) {
  struct Case {
    std::string line;
    size_t split;  // text bytes before the inserted CR LF; 0: no split
  };
  const Case cases[] = {
      {Chars(248), 0},
      {Chars(249), 242},
      {"\t" + Chars(240), 0},    // 248 cells
      {"\t" + Chars(241), 235},  // the TAB's 8 cells count; the split is in text terms
  };
  for (const Case& c : cases) {
    EngineHost h;
    PromptLog log(h);
    h.Load(c.line + "\r\nnext");
    h.Run(c.split ? "Esc" : "");
    std::string expected = c.line;
    if (c.split) expected.insert(c.split, "\r\n");
    EXPECT_EQ(h.Text(), expected + "\r\nnext") << c.line.size();
    EXPECT_EQ(log.Saw("Line too long - CR inserted. Press <ESC>"), c.split != 0) << log.All();

    // The text layer alone: it reports the long line and splits it when asked, and
    // shows nothing itself.
    EngineHost direct;
    engine::Engine& e = DirectEngine(direct, "x\r\n" + c.line + "\r\nnext");
    e.text.CurLine = S + 3;
    const std::string screen = direct.Dump(true);
    EXPECT_EQ(e.LoadLine(), c.split ? engine::LineLoad::TooLong : engine::LineLoad::Loaded);
    EXPECT_EQ(e.line.LineLoaded, c.split == 0);
    if (c.split) e.SplitTooLongLine();
    EXPECT_TRUE(e.line.LineLoaded);
    EXPECT_EQ(e.line.LineTextLen, (c.split ? c.split : c.line.size()) + 1) << c.line.size();
    EXPECT_EQ(std::string(e.T() + S, e.T() + e.text.TextEnd + 1),
              "x\r\n" + expected + "\r\nnext\r\n");
    EXPECT_EQ(direct.Dump(true), screen) << "the text layer shows nothing";
  }
}

// A line too long for the line buffer in a text without room for the split: the text
// stays as it is, keys other than exits only bring the message back, and the exits
// still end the edit call without storing any of the line.
TEST_F(EngineTest, ALongLineThatCannotBeSplitStillLetsTheExitsEndTheCall) {
  const std::string line = Chars(250);
  const std::pair<const char*, int> exits[] = {
      {"F10", kExitF10}, {"F2", kExitF2}, {"^K D", engine::kExitSaveAndExit}};
  for (const auto& [keys, code] : exits) {
    EngineHost h;
    PromptLog log(h);
    h.buffer_size = static_cast<uint16_t>(kTextStart + 1 + line.size() + 2);
    h.Load(line);
    EXPECT_EQ(h.RunRaw(std::string("Esc Esc x Down Esc ^Q L ") + keys), code) << keys;
    EXPECT_FALSE(h.pc.KeyWaiting()) << keys;
    EXPECT_EQ(h.Text(), line) << keys;
    EXPECT_EQ(h.WindowRow(1), line.substr(0, h.WindowWidth())) << "the line's row shows the text";
    EXPECT_TRUE(log.Saw("Line too long - CR inserted. Press <ESC>")) << log.All();
    EXPECT_TRUE(log.Saw("ERROR: Out of space. Press <ESC>")) << log.All();
  }
}

TEST_F(EngineTest, StoringALineDropsTrailingBlanksWithoutModifyingAndClampsMarks) {
  EXPECT_EQ(host.Edit("ab [ ]\r\nz|", "Up Down"), "ab[]\r\nz|");
  EXPECT_FALSE(engine::EditorModified(host.record));
}

TEST_F(EngineTest, ALineThatGrowsCarriesTheMarksBehindIt) {
  EXPECT_EQ(host.Edit("ab\r\n[cd]|", "Up Home x y Down"), "xyab\r\n[cd]|");
}

TEST_F(EngineTest, CapacityWarnsBelow500BytesAndRefusesWhatDoesNotFit) {
  struct Case {
    int free_bytes;  // left before the change
    int grow;        // bytes typed into the first line, stored by Down
    const char* message;
  };
  const Case cases[] = {
      {600, 150, "WARNING: 450 byte(s) left"},
      {600, 100, nullptr},
      {11, 11, "WARNING: 0 byte(s) left"},
      {10, 11, "ERROR: Out of space. Press <ESC>"},
  };
  const std::string text = "\r\nabcdefgh";
  for (const Case& c : cases) {
    EngineHost h;
    PromptLog log(h);
    // During the call the text and its CR LF end at TextLimit - free_bytes.
    h.buffer_size = static_cast<uint16_t>(kTextStart + 2 + text.size() + c.free_bytes);
    h.Load(text);
    const bool refused = c.free_bytes < c.grow;
    std::string keys = std::string(c.grow, 'x');
    h.Type(keys);
    h.Keys("Down");
    if (refused) {
      h.Keys("Esc");
      for (int i = 0; i < c.grow; ++i) h.Keys("Backspace");
    }
    h.Run();
    EXPECT_EQ(h.Text(), (refused ? "" : keys) + text) << c.free_bytes << "/" << c.grow;
    if (c.message) {
      EXPECT_TRUE(log.Saw(c.message)) << log.All();
    } else {
      EXPECT_FALSE(log.Saw("WARNING")) << log.All();
    }
  }
}

TEST_F(EngineTest, OutOfSpaceChangesNothing) {
  engine::Engine& e = DirectEngine(host, "abc\r\ndef");
  e.text.TextLimit = static_cast<Pos>(e.text.TextEnd + 3);
  const std::vector<uint8_t> before = e.text.buffer;
  const Pos end = e.text.TextEnd;
  e.blocks.Marker[1] = S + 6;
  host.Keys("Esc");
  EXPECT_THROW(Shift(e, S + 1, 4), engine::AbandonSignal);
  EXPECT_EQ(e.text.TextEnd, end);
  EXPECT_EQ(e.blocks.Marker[1], S + 6);
  EXPECT_TRUE(std::equal(before.begin() + S, before.begin() + end + 1, e.text.buffer.begin() + S));
}

TEST_F(EngineTest, AChangeMovesTheTailAndEveryTrackedPosition) {
  const std::string text = "0123456789\r\nabcdefghij";
  struct Case {
    int at, n;     // offsets from the text start; n < 0 deletes
    int from, to;  // a tracked position before and after
  };
  const Case cases[] = {
      {5, 3, 4, 4},    {5, 3, 5, 5},  {5, 3, 6, 9},  // an opening at a mark: behind it
      {5, -3, 5, 5},   {5, -3, 6, 3}, {5, -3, 8, 5},
      {5, -3, 20, 17}, {0, -5, 2, 0},  // never before the text start
  };
  for (const Case& c : cases) {
    EngineHost h;
    engine::Engine& e = DirectEngine(h, text);
    const Pos from = static_cast<Pos>(S + c.from);
    Pos* tracked[] = {&e.blocks.BlockBegin,  &e.blocks.BlockEnd,  &e.blocks.Marker[0],
                      &e.blocks.Marker[1],   &e.blocks.Marker[2], &e.blocks.Marker[3],
                      &e.text.TopLine,       &e.text.CurLine,     &e.text.PrevPos1.line,
                      &e.text.PrevPos2.line, &e.find.FindLimit,   &e.find.FindFrom};
    for (Pos* t : tracked) *t = from;
    const Pos end = e.text.TextEnd;
    Shift(e, static_cast<Pos>(S + c.at), c.n);

    for (Pos* t : tracked) EXPECT_EQ(*t, S + c.to) << c.at << " " << c.n << " " << c.from;
    EXPECT_EQ(e.text.TextEnd, end + c.n);
    std::string expected = text + "\r\n";
    if (c.n > 0) {
      expected.insert(static_cast<size_t>(c.at), std::string(c.n, '?'));
    } else {
      expected.erase(static_cast<size_t>(c.at), static_cast<size_t>(-c.n));
    }
    std::string got(reinterpret_cast<const char*>(e.T() + S), e.text.TextEnd - S + 1);
    EXPECT_EQ(got, expected);
  }
}

TEST_F(EngineTest, ErrorListPositionsFollowEveryTaggedEntry) {
  engine::Engine& e = DirectEngine(host, "0123456789\r\nabcdefghij");
  // Entries at 2, 7 and 15 (sixth bytes 0), then the end; the entry behind it is not
  // part of the list.
  std::array<uint8_t, 25> list = {1,  2, 0, 1, 0, 0, 1, 7,  0, 2, 0, 0, 1,
                                  15, 0, 3, 0, 0, 0, 1, 30, 0, 4, 0, 0};
  e.host.ErrorList = list.data();
  auto position = [&](int entry) { return list[entry * 6 + 1] | (list[entry * 6 + 2] << 8); };

  Shift(e, S + 5, 4);
  EXPECT_EQ(position(0), 2);
  EXPECT_EQ(position(1), 11);
  EXPECT_EQ(position(2), 19);
  EXPECT_EQ(list[19 + 1], 30);

  Shift(e, S + 1, -15);  // the entries at 2 and 11 lay inside: never below 0
  EXPECT_EQ(position(0), 0);
  EXPECT_EQ(position(1), 0);
  EXPECT_EQ(position(2), 4);
}

TEST_F(EngineTest, CellShiftsMoveOnlyTheMarksOfThisLine) {
  engine::Engine& e = DirectEngine(host, "abcdef\r\nx\r\nyz");
  e.blocks.BlockBegin = S + 2;
  e.blocks.BlockEnd = S + 4;
  e.LoadLine();
  ASSERT_EQ(e.line.LBBlockBegin, 2);
  ASSERT_EQ(e.line.LBBlockEnd, 4);
  e.OpenCell(2);
  EXPECT_EQ(e.line.LBBlockBegin, 3);
  EXPECT_EQ(e.line.LBBlockEnd, 5);
  e.CloseCell(3);  // a mark on the closed cell stays on it
  EXPECT_EQ(e.line.LBBlockBegin, 3);
  EXPECT_EQ(e.line.LBBlockEnd, 4);

  // A block that begins before the line and ends after it: its marks are not cells.
  e.StoreLine();
  e.blocks.BlockBegin = S;
  e.blocks.BlockEnd = S + 12;
  e.text.CurLine = S + 8;
  e.LoadLine();
  const uint16_t begin = e.line.LBBlockBegin, end = e.line.LBBlockEnd;
  EXPECT_EQ(end, engine::kAfterLine);
  e.OpenCell(0);
  e.CloseCell(0);
  EXPECT_EQ(e.line.LBBlockBegin, begin);
  EXPECT_EQ(e.line.LBBlockEnd, end);
}

TEST_F(EngineTest, OpenCellOnAFullLineLosesCell247) {
  engine::Engine& e = DirectEngine(host, Chars(248));
  e.LoadLine();
  e.OpenCell(0);
  EXPECT_EQ(e.line.LB[247], static_cast<uint8_t>(Chars(247).back()));
  EXPECT_EQ(e.line.LB[248], ' ');
}

TEST_F(EngineTest, RetabPutsFillersBackBehindEveryTab) {
  engine::Engine& e = DirectEngine(host, "ab\tc");
  e.LoadLine();
  e.OpenCell(0);
  e.line.LB[0] = 'x';
  ASSERT_EQ(Cells(e, 10), "xab\t~~~~~c");
  e.Retab();
  EXPECT_EQ(Cells(e, 10), "xab\t~~~~c ");
  e.CloseCell(0);
  e.CloseCell(0);
  e.Retab();
  EXPECT_EQ(Cells(e, 10), "b\t~~~~~~c ");
}

}  // namespace
}  // namespace engine_test
