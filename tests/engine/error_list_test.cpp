// Previous error and Next error over a host-supplied error list on the headless PC: which
// entry each finds, the message line, the answer for no errors, the start at an error,
// and entries that follow changes of the text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

// An error list as a host lays it out: 6-byte entries (tag 1, position, number, 1), then
// a tag 0.
std::vector<uint8_t> ErrorList(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
  std::vector<uint8_t> list;
  for (auto [position, number] : entries) {
    list.insert(list.end(), {1, uint8_t(position), uint8_t(position >> 8), uint8_t(number),
                             uint8_t(number >> 8), 1});
  }
  list.resize(list.size() + 8, 0);
  return list;
}

uint16_t EntryPosition(const std::vector<uint8_t>& list, int i) {
  return uint16_t(list[6 * i + 1] | (list[6 * i + 2] << 8));
}

// A host with the list installed and a text procedure that names each number. Its idle
// hook keeps each new prompt line with the attribute of its first cell, so a test sees
// messages that later redraws wipe out.
class ErrorHost {
 public:
  explicit ErrorHost(std::vector<uint8_t> list, bool with_text = true) : list_(std::move(list)) {
    text_proc_ = [this](uint16_t number) {
      text_ = "message " + std::to_string(number);
      return text_.c_str();
    };
    host.idle_hook = [this](uint16_t, uint16_t) { Look(); };
    host.Init();
    host.record.ErrorListPtr = list_.data();
    if (with_text) host.record.ErrorTextProcPtr = &text_proc_;
  }
  ErrorHost(const ErrorHost&) = delete;
  ErrorHost& operator=(const ErrorHost&) = delete;

  EngineHost host;
  std::vector<uint8_t>& List() { return list_; }

  // The attribute of the first prompt line shown that began with the text; 0 if none.
  uint8_t Shown(const std::string& text) const {
    for (const auto& [line, attr] : seen_) {
      if (line.rfind(text, 0) == 0) return attr;
    }
    return 0;
  }
  bool ShownInOrder(const std::string& first, const std::string& later) const {
    size_t i = 0;
    while (i < seen_.size() && seen_[i].first.rfind(first, 0) != 0) ++i;
    for (++i; i < seen_.size(); ++i) {
      if (seen_[i].first.find(later) != std::string::npos) return true;
    }
    return false;
  }
  std::string All() const {
    std::string out;
    for (const auto& seen : seen_) out += "[" + seen.first + "]\n";
    return out;
  }

 private:
  void Look() {
    if (!host.record.BufferBlock) return;
    std::string line = host.WindowRow(0);
    line.erase(line.find_last_not_of(' ') + 1);
    if (seen_.empty() || seen_.back().first != line)
      seen_.emplace_back(line, host.WindowAttr(0, 0));
  }

  std::vector<uint8_t> list_;
  engine::ErrorTextProc text_proc_;
  std::string text_;
  std::vector<std::pair<std::string, uint8_t>> seen_;
};

std::string Digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += char('0' + i % 10);
  return text;
}

struct NavigationCase {
  const char* name;
  uint16_t cursor;
  const char* key;
  int expected;  // the cursor offset, or -1: no errors
};

void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class ErrorNavigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(ErrorNavigation, FindsThePreviousOrNextEntry) {
  const NavigationCase& c = GetParam();
  ErrorHost errors(ErrorList({{10, 1}, {50, 2}, {90, 3}}));
  errors.host.Load(Digits(100));
  errors.host.record.CursorOffset = c.cursor;
  errors.host.Run(std::string(c.key) + (c.expected < 0 ? " Esc" : ""));
  if (c.expected < 0) {
    EXPECT_TRUE(errors.Shown("*** No Errors Found. Press <ESC>")) << errors.All();
    EXPECT_EQ(errors.host.CursorOffset(), c.cursor);
  } else {
    const int number = c.expected / 40 + 1;
    const std::string n = std::to_string(number);
    EXPECT_TRUE(errors.Shown("Error " + n + ": message " + n)) << errors.All();
    EXPECT_EQ(errors.host.CursorOffset(), c.expected);
  }
}

const NavigationCase kNavigation[] = {
    {"NextFromTheMiddle", 50, "Alt-X", 90},    {"PreviousFromTheMiddle", 50, "Alt-E", 10},
    {"NextFromTheStart", 0, "Alt-X", 10},      {"NextAfterTheLast", 95, "Alt-X", -1},
    {"PreviousAfterTheLast", 95, "Alt-E", 90}, {"PreviousOnTheFirst", 10, "Alt-E", -1},
};
INSTANTIATE_TEST_SUITE_P(Entries, ErrorNavigation, ::testing::ValuesIn(kNavigation),
                         [](const auto& info) { return std::string(info.param.name); });

// The message stays, in the message attribute, until the next key, which then works.
TEST(ErrorMessage, StaysUntilTheNextKeyWhichWorksAsUsual) {
  ErrorHost errors(ErrorList({{3, 12}}));
  engine::ErrorTextProc missing = [](uint16_t) { return "Missing semicolon"; };
  errors.host.record.ErrorTextProcPtr = &missing;
  errors.host.Load("abcdef");
  errors.host.Keys("Alt-X");
  errors.host.backend.WaitIdle();
  errors.host.Run("x");
  EXPECT_EQ(errors.Shown("Error 12: Missing semicolon"),
            errors.host.E().video.AttributeSet[engine::kAttrMessage])
      << errors.All();
  EXPECT_TRUE(errors.ShownInOrder("Error 12: Missing semicolon", "Line")) << errors.All();
  EXPECT_EQ(errors.host.Marked(), "abcx|def");
}

TEST(ErrorMessage, WithoutATextProcedureShowsTheNumberAlone) {
  ErrorHost errors(ErrorList({{3, 7}}), false);
  errors.host.Load("abcdef");
  errors.host.Run("Alt-X");
  EXPECT_NE(errors.Shown("Error 7"), 0) << errors.All();
  EXPECT_EQ(errors.Shown("Error 7:"), 0) << errors.All();
  EXPECT_EQ(errors.host.CursorOffset(), 3);
}

// No list, jotter's empty list: the same answer, keys other than Esc swallowed, the
// cursor where it was, nothing modified.
TEST(NoErrors, WithoutAListOrWithAnEmptyOne) {
  for (bool no_list : {true, false}) {
    for (const char* key : {"Alt-E", "Alt-X"}) {
      SCOPED_TRACE(std::string(no_list ? "no list, " : "empty list, ") + key);
      ErrorHost errors(std::vector<uint8_t>(8, 0));
      if (no_list) errors.host.record.ErrorListPtr = nullptr;
      errors.host.LoadMarked("ab|c");
      errors.host.Run(std::string(key) + " x Down Esc");
      EXPECT_NE(errors.Shown("*** No Errors Found. Press <ESC>"), 0) << errors.All();
      EXPECT_EQ(errors.host.Marked(), "ab|c");
      EXPECT_FALSE(engine::EditorModified(errors.host.record));
    }
  }
}

// An entry at 0 is found from 0 again and again; the next one only once the cursor moved.
TEST(ErrorNavigationAtZero, ReturnsToTheFirstEntry) {
  struct Case {
    const char* keys;
    int expected;
  };
  for (const Case& c : {Case{"Alt-X", 0}, Case{"Alt-X Alt-X", 0}, Case{"Alt-X Right Alt-X", 5}}) {
    SCOPED_TRACE(c.keys);
    ErrorHost errors(ErrorList({{0, 1}, {5, 2}}));
    errors.host.Load("abcdefgh");
    errors.host.Run(c.keys);
    EXPECT_EQ(errors.host.CursorOffset(), c.expected);
  }
}

// A cursor right of its line's end stands on the line's CR: an entry there is skipped.
TEST(ErrorNavigationBeyondLineEnd, CountsAsTheLineEnd) {
  ErrorHost errors(ErrorList({{3, 1}, {6, 2}}));
  errors.host.Load("abc\r\ndef");
  errors.host.Run("End Right Right Alt-X");
  EXPECT_EQ(errors.host.CursorOffset(), 6);
}

TEST(ErrorNavigationBeyondText, GoesToTheEndOfTheLastLine) {
  for (uint16_t position : {uint16_t(7), uint16_t(500), uint16_t(65000)}) {
    SCOPED_TRACE(position);
    ErrorHost errors(ErrorList({{position, 1}}));
    errors.host.Load("ab\r\ncd");
    errors.host.Run("Alt-X");
    EXPECT_EQ(errors.host.Marked(), "ab\r\ncd|");
  }
}

TEST(StartAtError, EmptyListAnswersFirstThenEditsAtTheCursor) {
  ErrorHost errors(std::vector<uint8_t>(8, 0));
  errors.host.LoadMarked("ab|cd");
  errors.host.record.ModeFlags |= engine::kModeStartAtError;
  errors.host.Run("Esc x");
  EXPECT_NE(errors.Shown("*** No Errors Found. Press <ESC>"), 0) << errors.All();
  EXPECT_EQ(errors.host.Marked(), "abx|cd");
}

TEST(StartAtError, GoesToTheNextEntryUnlessResuming) {
  for (bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "resume" : "fresh start");
    ErrorHost errors(ErrorList({{1, 1}, {4, 2}}));
    errors.host.LoadMarked("ab|cdef");
    errors.host.Run();  // a first call, so that resuming has a cursor to keep
    errors.host.record.ModeFlags |= engine::kModeStartAtError;
    if (resume) errors.host.record.ModeFlags |= engine::kModeResume;
    errors.host.Run();
    EXPECT_EQ(errors.host.CursorOffset(), resume ? 2 : 4);
  }
}

// Entries keep marking the same character: typing above moves them on, deleting a line
// above moves them back by its length with CR LF.
TEST(ErrorPositions, FollowTheText) {
  ErrorHost errors(ErrorList({{8, 1}}));
  errors.host.Load("ab\r\ncd\r\nef");
  errors.host.Run("x Down");
  EXPECT_EQ(EntryPosition(errors.List(), 0), 9);
  errors.host.record.CursorOffset = 0;
  errors.host.Run("^Y");
  EXPECT_EQ(EntryPosition(errors.List(), 0), 4);
  errors.host.record.CursorOffset = 0;
  errors.host.Run("Alt-X x");
  EXPECT_EQ(errors.host.Text(), "cd\r\nxef");
}

}  // namespace
}  // namespace engine_test
