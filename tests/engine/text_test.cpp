// The text layer alone, without an engine: the undo history over a table of edits
// (undone all, redone all, with the cursor places and the bell cases it reports), the
// room a change lacks, and the placeholder table through replaces and block moves.
#include "jotter/engine/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine_test {
namespace {

using engine::CursorPlace;
using engine::kTextStart;
using engine::Placeholder;
using engine::Pos;

constexpr Pos S = kTextStart;
constexpr char kMark = static_cast<char>(engine::kPlaceholder);

// A text as an edit call holds it: the body, then the final CR LF; `room` bytes free.
class TextAlone {
 public:
  explicit TextAlone(const std::string& body, int room = 1000) {
    text.buffer.assign(S + body.size() + 2 + static_cast<size_t>(room) + 64, 0);
    std::copy(body.begin(), body.end(), text.T() + S);
    text.T()[S + body.size()] = engine::kCR;
    text.T()[S + body.size() + 1] = engine::kLF;
    text.TextEnd = static_cast<Pos>(S + body.size() + 1);
    text.TextLimit = static_cast<Pos>(text.TextEnd + room);
  }
  std::string Body() const {
    return std::string(text.Bytes(S, static_cast<Pos>(text.TextEnd - 1)));
  }
  // One command's change as its own step, the cursor at `before` and then at `after`.
  void Step(const std::vector<engine::TextEdit>& edits, CursorPlace before, CursorPlace after) {
    text.undo.BeginStep(engine::StepKind::Command, before);
    for (const engine::TextEdit& edit : edits) {
      EXPECT_TRUE(text.Replace(edit.at, edit.removed, edit.inserted, before).changed);
    }
    text.undo.EndStep(after);
  }
  engine::Text text;
};

TEST(TextLayer, EveryEditIsUndoneAndRedoneToTheTextsBeforeIt) {
  // Steps of one or more edits, each edit on the text the one before it left.
  const std::vector<std::vector<engine::TextEdit>> steps = {
      {{S, 0, "> "}},                                        // an insertion at the start
      {{S + 6, 6, ""}},                                      // a deletion inside a line
      {{S + 13, 6, "X\r\nY"}},                               // a replace across a line end
      {{S + 2, 1, "T"}, {S + 9, 1, "B"}, {S + 17, 1, "J"}},  // a replace of all, ascending
      {{S + 20, 0, "!"}, {S + 3, 2, ""}},                    // edits behind and before each other
  };
  TextAlone t("the quick brown fox\r\njumps over");
  Pos tracked = S + 25;  // a mark behind every edit follows them all
  t.text.Track({&tracked}, nullptr, 0);
  std::vector<std::string> texts = {t.Body()};
  std::vector<Pos> marks = {tracked};
  for (size_t k = 0; k < steps.size(); ++k) {
    const auto cell = static_cast<uint16_t>(k);
    t.Step(steps[k], {S, cell}, {S, static_cast<uint16_t>(100 + k)});
    texts.push_back(t.Body());
    marks.push_back(tracked);
  }
  ASSERT_EQ(texts.back(), "> T broBn fX\r\nYJps! over");
  for (size_t k = steps.size(); k-- > 0;) {
    const engine::UndoReport undone = t.text.TakeStep(true);
    ASSERT_FALSE(undone.nothing) << k;
    EXPECT_EQ(t.Body(), texts[k]) << k;
    EXPECT_EQ(tracked, marks[k]) << k;
    EXPECT_EQ(undone.place, (CursorPlace{S, static_cast<uint16_t>(k)})) << k;
  }
  EXPECT_TRUE(t.text.TakeStep(true).nothing);
  EXPECT_EQ(t.Body(), texts.front());
  for (size_t k = 1; k <= steps.size(); ++k) {
    const engine::UndoReport redone = t.text.TakeStep(false);
    ASSERT_FALSE(redone.nothing) << k;
    EXPECT_EQ(t.Body(), texts[k]) << k;
    EXPECT_EQ(tracked, marks[k]) << k;
    EXPECT_EQ(redone.place, (CursorPlace{S, static_cast<uint16_t>(100 + k - 1)})) << k;
  }
  EXPECT_TRUE(t.text.TakeStep(false).nothing);
  EXPECT_EQ(t.text.undo.UndoSteps(), steps.size());
}

TEST(TextLayer, AChangeWithoutRoomIsNotMadeAndLittleRoomIsReported) {
  TextAlone t("abc", 600);
  const engine::TextChangeReport grown = t.text.Replace(S, 0, std::string(150, 'x'), {});
  EXPECT_TRUE(grown.changed);
  EXPECT_EQ(grown.space.kind, engine::SpaceLeft::Kind::Low);
  EXPECT_EQ(grown.space.left, 450);
  const engine::TextChangeReport shrunk = t.text.Replace(S, 1, "", {});
  EXPECT_EQ(shrunk.space.kind, engine::SpaceLeft::Kind::Plenty) << "only growth is measured";
  const std::string before = t.Body();
  const engine::TextChangeReport refused = t.text.Replace(S, 0, std::string(452, 'y'), {});
  EXPECT_FALSE(refused.changed);
  EXPECT_EQ(refused.space.kind, engine::SpaceLeft::Kind::Out);
  EXPECT_EQ(t.Body(), before);

  // An Undo that would need more room than is left is not made either.
  t.text.undo.BeginStep(engine::StepKind::Command, {});
  t.text.Replace(S, 100, "", {});
  t.text.undo.EndStep({});
  t.text.TextLimit = static_cast<Pos>(t.text.TextEnd + 50);
  const std::string deleted = t.Body();
  EXPECT_TRUE(t.text.TakeStep(true).nothing);
  EXPECT_EQ(t.Body(), deleted);
}

// ---- The placeholder table.

// The offsets in `body` of the placeholder bytes, made entries of a table at S.
engine::PlaceholderTable TableOf(const std::string& body) {
  std::vector<Placeholder> marks;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == kMark) marks.push_back({static_cast<uint32_t>(i), "#" + std::to_string(i)});
  }
  engine::PlaceholderTable table;
  table.Reset(marks, S);
  return table;
}

// The table's entries as "offset:original" from S.
std::string Entries(const engine::PlaceholderTable& table) {
  std::string out;
  for (const Placeholder& p : table.Within(S, 0xFFFF)) {
    out += (out.empty() ? "" : " ") + std::to_string(p.offset) + ":" + p.original;
  }
  return out;
}

TEST(PlaceholderTable, EntriesGoWhereTheirBytesGoInAReplace) {
  const std::string m(1, kMark);
  struct Case {
    const char* name;
    std::string body;  // the text, placeholder bytes marked
    int at;
    size_t removed;
    std::string inserted;
    std::string entries;  // after the replace
  };
  const Case cases[] = {
      {"BeforeStays", m + "ab" + m, 1, 2, "xyz", "0:#0 4:#3"},
      {"BehindMovesWithTheText", "ab" + m, 0, 1, "xyz", "4:#2"},
      {"InTheCommonStart", "a" + m + "bc", 0, 3, "a" + m + "XYZ", "1:#1"},
      {"InTheCommonEnd", "ab" + m, 0, 3, "abcd" + m, "4:#2"},
      {"MatchedInTheMiddle", "a" + m + "b", 0, 3, "xx" + m + "yy", "2:#1"},
      {"MatchedAfterAShorterStart", "ab" + m + "cd", 0, 5, "Z" + m + "W", "1:#2"},
      {"TwoInTheMiddle", "a" + m + "b" + m + "c", 0, 5, "x" + m + "yy" + m + "z", "1:#1 4:#3"},
      {"OverwrittenIsGone", "a" + m + "b", 0, 3, "axb", ""},
      {"DeletedIsGone", "a" + m + "b" + m, 0, 2, "", "1:#3"},
      {"TooLongToMatchIsGone", std::string(200, 'a') + m + std::string(200, 'b'), 0, 401,
       std::string(201, 'c') + m + std::string(200, 'd'), ""},
  };
  for (const Case& c : cases) {
    engine::PlaceholderTable table = TableOf(c.body);
    const std::string removed = c.body.substr(static_cast<size_t>(c.at), c.removed);
    table.Replace(static_cast<Pos>(S + c.at), removed, c.inserted);
    EXPECT_EQ(Entries(table), c.entries) << c.name;
  }
}

TEST(PlaceholderTable, AMovedBlockTakesItsEntriesAlong) {
  // A block move as the commands make it: the copy inserted, the entries of the old
  // block laid on the copy, the old block deleted. The text: "a#bcd#e".
  const std::string m(1, kMark);
  struct Case {
    const char* name;
    int from, length, to;
    std::string body, entries;  // after the move
  };
  const Case cases[] = {
      {"Forward", 0, 3, 5, "cda" + m + "b" + m + "e", "3:#1 5:#5"},
      {"Backward", 4, 2, 1, "ad" + m + m + "bce", "2:#5 3:#1"},
  };
  for (const Case& c : cases) {
    TextAlone t("a" + m + "bcd" + m + "e");
    t.text.placeholders = TableOf(t.Body());
    const auto from = static_cast<Pos>(S + c.from), to = static_cast<Pos>(S + c.to);
    const std::string block(t.text.Bytes(from, static_cast<Pos>(from + c.length)));
    t.text.Replace(to, 0, block, {});
    const auto old = static_cast<Pos>(c.to <= c.from ? from + c.length : from);
    t.text.placeholders.Add(t.text.placeholders.Within(old, static_cast<Pos>(old + c.length)), to);
    t.text.Replace(old, c.length, "", {});
    EXPECT_EQ(t.Body(), c.body) << c.name;
    EXPECT_EQ(Entries(t.text.placeholders), c.entries) << c.name;
  }
}

}  // namespace
}  // namespace engine_test
